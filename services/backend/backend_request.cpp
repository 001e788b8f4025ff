/*
 * Turns raw request text into checked values and refuses what does not fit by throwing
 * BackendError. A handler first passes the body through ParseBody, which guarantees an object, and
 * then takes fields from it with TextField or OptionalTextField. The key, name and data checks
 * build on CheckText and on Characters, so limits on characters count code points, while the limit
 * on a stored value counts bytes.
 */
#include "services/backend/backend_request.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/base/json_text.h"
#include "services/backend/backend_error.h"
#include "services/backend/backend_store.h"
#include "services/common/text_rules.h"

namespace leapgrid::services::backend {
namespace {

constexpr size_t kMaxJsonDepth = 8;
constexpr size_t kMinDisplayNameCharacters = 3;
constexpr size_t kMaxDisplayNameCharacters = 25;
constexpr size_t kDeviceKeyDigits = 64;

}  // namespace

nlohmann::json ParseBody(std::string_view body) {
  nlohmann::json json;
  try {
    // The depth limit makes the parser refuse deeply nested input; its own error is replaced so
    // that the caller sees InvalidParams.
    json = ParseJsonText<nlohmann::json>(body, "the request body", kMaxJsonDepth);
  } catch (const JsonTextError&) {
    throw BackendError(ErrorKind::InvalidParams, "The request body is not valid JSON.");
  }
  if (!json.is_object()) throw BackendError(ErrorKind::InvalidParams, "The request body must be a JSON object.");
  return json;
}

std::string TextField(const nlohmann::json& body, const char* name) {
  const auto found = body.find(name);
  if (found == body.end() || !found->is_string()) {
    throw BackendError(ErrorKind::InvalidParams, fmt::format("The field \"{}\" (a text) is missing.", name));
  }
  return found->get<std::string>();
}

std::string OptionalTextField(const nlohmann::json& body, const char* name) {
  // Only a missing field gives the empty text. One that is present but null or a number is still
  // refused by TextField.
  return body.contains(name) ? TextField(body, name) : std::string();
}

std::vector<std::string> ParseKeyList(std::string_view list) {
  std::vector<std::string> keys;
  size_t begin = 0;
  // For "a,,b" the parts are [0,1), [2,2) and [3,4): the middle one is empty and skipped, and
  // begin then becomes 5, past the size of 4, which ends the loop. Repeated keys are kept and
  // count towards the limit.
  while (begin <= list.size()) {
    const size_t end = std::min(list.find(',', begin), list.size());
    if (end > begin) keys.emplace_back(list.substr(begin, end - begin));
    begin = end + 1;
  }
  if (keys.size() > kMaxKeysPerWrite) throw BackendError(ErrorKind::InvalidParams, "Ask for at most 20 keys at once.");
  return keys;
}

void CheckDataWrite(const nlohmann::json& values) {
  // A null value, which stands for a body without data, fails the object test here.
  if (!values.is_object() || values.empty() || values.size() > kMaxKeysPerWrite) {
    throw BackendError(ErrorKind::InvalidParams, "Write 1 to 20 keys at once, as an object of texts.");
  }
  for (const auto& [key, value] : values.items()) {
    if (!IsDataKey(key)) throw BackendError(ErrorKind::InvalidParams, "A key must be 1 to 64 characters on one line.");
    if (!value.is_null() && !value.is_string()) {
      throw BackendError(ErrorKind::InvalidParams, "The value of \"" + key + "\" must be a text (or null to remove it).");
    }
    // Takes a reference, so that a large value is not copied just to be measured.
    if (value.is_string() && value.get_ref<const std::string&>().size() > kMaxValueBytes) {
      throw BackendError(ErrorKind::RequestTooLarge, "The value of \"" + key + "\" is longer than 512 KiB.");
    }
  }
}

void CheckDisplayName(const std::string& displayName) {
  if (CheckText(displayName, kMaxDisplayNameCharacters) != TextCheck::Ok ||
      Characters(displayName) < kMinDisplayNameCharacters) {
    throw BackendError(ErrorKind::InvalidParams, "The display name must be 3 to 25 characters on one line.");
  }
}

bool IsDataKey(const std::string& key) { return !key.empty() && CheckText(key, kMaxKeyCharacters) == TextCheck::Ok; }

bool IsDeviceKey(const std::string& key) {
  return key.size() == kDeviceKeyDigits && key.find_first_not_of("0123456789abcdef") == std::string::npos;
}

size_t Characters(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). "é" is C3 A9: C3
  // counts and A9 does not, which gives 1.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace leapgrid::services::backend
