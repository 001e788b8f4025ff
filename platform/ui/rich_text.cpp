/*
 * Copies the text in a single pass and drops recognised tags one by one, without checking that
 * opening and closing tags pair up.
 */
#include "platform/ui/rich_text.h"

namespace leapgrid {
namespace {

bool IsMarkup(std::string_view tag) {
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  const std::string_view name = tag.substr(0, tag.find('='));
  const bool takesValue = tag.find('=') != std::string_view::npos;
  // These take no value, so "<b=1>" stays as text.
  if (name == "b" || name == "i") return !takesValue;
  return name == "color" || name == "size";
}

}  // namespace

std::string StripRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos && IsMarkup(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    // Only the bracket is copied, so in "1 < 2 <b>x" the later tag is still found.
    out.push_back(text[i++]);
  }
  return out;
}

}  // namespace leapgrid
