#include <array>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/services/localization_table.h"

namespace leapgrid {
namespace {

// Full-width punctuation that table terms hold as spaces: ！？：、。，； and
// the curly single and double quotes.
constexpr std::array<char32_t, 11> kSpecialCharacters = {U'！', U'？', U'：', U'、', U'。', U'，',
                                                         U'；', U'‘',  U'’',  U'“',  U'”'};

bool IsSpecialCharacter(char32_t c) {
  for (char32_t special : kSpecialCharacters) {
    if (c == special) return true;
  }
  return false;
}

}  // namespace

std::string GameTools::RemoveSpecialCharacter(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = utf8::Decode(text, pos);
    if (IsSpecialCharacter(c)) {
      result.push_back(' ');
    } else {
      // Copy the original bytes so malformed input passes through untouched.
      result.append(text.substr(start, pos - start));
    }
  }
  return result;
}

std::string GameTools::GetTranslation(std::string_view text) {
  if (text.empty()) return std::string(text);
  const std::string withSpaces = RemoveSpecialCharacter(text);
  const std::string_view term = utf8::TrimEnd(withSpaces);
  // The table's languages are plain left-to-right scripts and entries hold
  // no parameters, so the looked-up text is used as it is.
  const std::optional<std::string_view> translation = LocalizationTable::Main().GetTermTranslation(term);
  if (translation && !translation->empty()) return std::string(*translation);
  log::Error("Trans error: " + std::string(text));
  return std::string(text);
}

}  // namespace leapgrid
