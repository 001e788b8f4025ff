/*
 * Expands a template in one pass from left to right. At each position it looks for a section
 * start, a section end and a value marker, and otherwise takes one character. A stack of open
 * sections decides whether text reaches the output, but markers are parsed in dropped sections
 * too, which keeps the nesting right. Inserted values are not scanned again, so markers inside
 * them stay as text.
 */
#include "tools/art/svg_template.h"

#include <fmt/format.h>

#include <vector>

namespace leapgrid::art {
namespace {

constexpr std::string_view kIf = "<!--if ";
constexpr std::string_view kEnd = "<!--end-->";
constexpr std::string_view kClose = "-->";

size_t LineOf(std::string_view text, size_t pos) {
  size_t line = 1;
  for (size_t i = 0; i < pos && i < text.size(); ++i) line += text[i] == '\n' ? 1 : 0;
  return line;
}

}  // namespace

std::string ExpandTemplate(std::string_view text, const std::map<std::string, std::string, std::less<>>& values,
                           const std::set<std::string, std::less<>>& flags, std::string_view source) {
  std::string out;
  out.reserve(text.size());
  // One entry per open section: whether its text is kept.
  std::vector<bool> keep;
  // A section counts when all those around it are kept too, so a set flag inside a dropped section
  // adds nothing. With no open section the text is kept.
  const auto kept = [&] {
    for (bool k : keep) {
      if (!k) return false;
    }
    return true;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    // substr shortens itself at the end of the text, so this comparison cannot read past it.
    if (text.substr(pos, kIf.size()) == kIf) {
      const size_t close = text.find(kClose, pos + kIf.size());
      if (close == std::string_view::npos) {
        throw TemplateError(fmt::format("{}:{}: unclosed section marker", source, LineOf(text, pos)));
      }
      // The flag is taken exactly as written; extra spaces become part of its name.
      std::string_view flag = text.substr(pos + kIf.size(), close - pos - kIf.size());
      const bool negated = !flag.empty() && flag.front() == '!';
      if (negated) flag.remove_prefix(1);
      if (flag.empty()) throw TemplateError(fmt::format("{}:{}: section without a flag", source, LineOf(text, pos)));
      // A plain marker keeps its text when the flag is set. With negation the result flips, so a
      // set flag gives false and an unset one true.
      keep.push_back(flags.contains(flag) != negated);
      pos = close + kClose.size();
      if (pos < text.size() && text[pos] == '\n') ++pos;  // a marker line leaves no empty line
      continue;
    }
    if (text.substr(pos, kEnd.size()) == kEnd) {
      if (keep.empty()) throw TemplateError(fmt::format("{}:{}: <!--end--> without a section", source, LineOf(text, pos)));
      keep.pop_back();
      pos += kEnd.size();
      if (pos < text.size() && text[pos] == '\n') ++pos;
      continue;
    }
    if (text.substr(pos, 2) == "{{") {
      const size_t close = text.find("}}", pos + 2);
      if (close == std::string_view::npos) {
        throw TemplateError(fmt::format("{}:{}: unclosed {{{{", source, LineOf(text, pos)));
      }
      const std::string_view name = text.substr(pos + 2, close - pos - 2);
      const auto value = values.find(name);
      if (value == values.end()) {
        throw TemplateError(fmt::format("{}:{}: no value for {{{{{}}}}}", source, LineOf(text, pos), name));
      }
      // The lookup comes before this test so that an unknown name fails in a dropped section as
      // well.
      if (kept()) out += value->second;
      pos = close + 2;
      continue;
    }
    if (kept()) out += text[pos];
    ++pos;
  }
  // The stack records no positions, so this message can name the source but not a line.
  if (!keep.empty()) throw TemplateError(fmt::format("{}: a section is not closed with <!--end-->", source));
  return out;
}

}  // namespace leapgrid::art
