#include "platform/ui/text_layout.h"

#include <algorithm>

#include "platform/base/utf8.h"

namespace leapgrid {

bool IsIdeograph(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, kana, punctuation, unified ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);
}

namespace {

void WrapParagraph(std::string_view text, float maxWidth, const MeasureText& measure, std::vector<std::string>& out) {
  // Offsets of every code point, so breaks fall between characters.
  std::vector<size_t> starts;
  std::vector<char32_t> points;
  for (size_t pos = 0; pos < text.size();) {
    starts.push_back(pos);
    points.push_back(utf8::Decode(text, pos));
  }
  starts.push_back(text.size());
  const size_t n = points.size();
  size_t begin = 0;
  while (begin < n) {
    while (begin < n && points[begin] == U' ' && !out.empty()) ++begin;
    if (begin >= n) break;
    // The most characters from begin that fit (at least one). Wider text
    // never measures narrower, so the end is searched for by doubling then
    // halving: a few measures a line, not one a character.
    const auto fits = [&](size_t end) {
      return measure(text.substr(starts[begin], starts[end] - starts[begin])) <= maxWidth;
    };
    size_t end = begin + 1;  // fits
    size_t tooFar = n + 1;   // does not fit
    for (size_t step = 1; end < n;) {
      const size_t probe = std::min(end + step, n);
      if (!fits(probe)) {
        tooFar = probe;
        break;
      }
      end = probe;
      step *= 2;
    }
    while (tooFar - end > 1 && end < n) {
      const size_t middle = end + (tooFar - end) / 2;
      if (fits(middle)) {
        end = middle;
      } else {
        tooFar = middle;
      }
    }
    size_t lastBreak = begin;  // a break after this many characters; begin means none yet
    bool breakAtSpace = false;
    for (size_t k = begin + 1; k <= end && k < n; ++k) {
      if (points[k] == U' ') {
        lastBreak = k;
        breakAtSpace = true;
      } else if (IsIdeograph(points[k - 1]) || IsIdeograph(points[k])) {
        lastBreak = k;
        breakAtSpace = false;
      }
    }
    if (end >= n) {
      out.emplace_back(text.substr(starts[begin]));
      break;
    }
    const size_t cut = lastBreak > begin ? lastBreak : end;
    out.emplace_back(text.substr(starts[begin], starts[cut] - starts[begin]));
    begin = cut + (breakAtSpace && cut == lastBreak ? 1 : 0);
  }
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, float maxWidth, const MeasureText& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t newline = text.find('\n', start);
    const std::string_view paragraph = text.substr(start, newline == std::string_view::npos ? text.npos : newline - start);
    std::vector<std::string> wrapped;
    WrapParagraph(paragraph, maxWidth, measure, wrapped);
    if (wrapped.empty()) wrapped.emplace_back();
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
  return lines;
}

}  // namespace leapgrid
