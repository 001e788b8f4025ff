/*
 * Resolves channel-specific title data keys, turns version texts into comparable numbers and fills
 * the version into the news text. The functions keep no state and work on copies, so they can be
 * called in any order.
 */
#include "cloud/title_data.h"

#include <charconv>

#include "app/shared/game_tools.h"

namespace leapgrid {
namespace {

std::string WithoutEvery(std::string text, std::string_view part) {
  // An empty part is found at every position and erasing it removes nothing, so the loop would
  // never end.
  if (part.empty()) return text;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
  return text;
}

// A linear search keeps the entries in the order their keys first appeared, which a map would
// lose.
void Store(BackendData& data, std::string key, std::string value) {
  for (auto& [name, held] : data) {
    if (name == key) {
      held = std::move(value);
      return;
    }
  }
  data.emplace_back(std::move(key), std::move(value));
}

}  // namespace

BackendData ApplyChannelVariants(const BackendData& titleData, std::string_view channel,
                                 const std::function<void(const std::string&)>& onVariant) {
  BackendData out;
  const std::string suffix = "_" + std::string(channel);
  for (const auto& [key, value] : titleData) {
    // An empty channel would be found in every key, and the suffix "_" would then strip all
    // underscores.
    if (!channel.empty() && key.find(channel) != std::string::npos) {
      if (onVariant) onVariant(key);
      Store(out, WithoutEvery(key, suffix), value);
    } else {
      Store(out, key, value);
    }
  }
  return out;
}

std::optional<int64_t> VersionNumber(std::string_view version) {
  std::string digits;
  for (char c : version) {
    if (c != '.') digits.push_back(c);
  }
  const size_t begin = digits.find_first_not_of(" \t\r\n");
  // std::from_chars skips no leading whitespace, so the ends are trimmed first: " 2.0 " becomes "
  // 20 " and then 20.
  if (begin == std::string::npos) return std::nullopt;
  const size_t end = digits.find_last_not_of(" \t\r\n") + 1;
  int64_t number = 0;
  const char* first = digits.data() + begin;
  const char* last = digits.data() + end;
  const auto [stop, error] = std::from_chars(first, last, number);
  // Overflow sets the error, while stop short of last means trailing characters, as in "12x".
  if (error != std::errc() || stop != last) return std::nullopt;
  return number;
}

std::string NewVersionTip(const std::string& version) {
  std::string tip;
  // Building a separate string keeps zeros inside the version, as in "1.10.0", from being replaced
  // in turn.
  for (char c : GameTools::GetTranslation("有新版本")) {
    if (c == '0') {
      tip += version;
    } else {
      tip.push_back(c);
    }
  }
  return tip;
}

}  // namespace leapgrid
