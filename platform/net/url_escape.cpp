/*
 * Turns text into percent-escaped form for URLs and form bodies, and back. Both escapers work byte
 * by byte and share AppendEscaped, differing in the bytes they keep, the blank and the case of the
 * digits. FormUnescape reads the output of either.
 */
#include "platform/net/url_escape.h"

namespace leapgrid {
namespace {

bool IsAlphaNumeric(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The digit table decides the case: 0x2F takes digits 2 and 15, giving "%2F" or "%2f".
void AppendEscaped(std::string& out, unsigned char c, const char* digits) {
  out += '%';
  out += digits[c >> 4];
  out += digits[c & 0xF];
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string EscapeQueryValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // A plain char may be negative, which would index outside the digit table.
    const auto c = static_cast<unsigned char>(ch);
    if (IsAlphaNumeric(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      AppendEscaped(out, c, "0123456789ABCDEF");
    }
  }
  return out;
}

std::string FormEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsAlphaNumeric(c) || c == '-' || c == '.' || c == '_' || c == '*') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      AppendEscaped(out, c, "0123456789abcdef");
    }
  }
  return out;
}

std::optional<std::string> FormUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      // Both digits must exist: "%2" fails with 0 + 2 >= 2, while "%41" passes.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // For "%2b" this is 2 * 16 + 11 = 43, a plus sign that is not turned into a blank.
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace leapgrid
