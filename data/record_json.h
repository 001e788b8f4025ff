// Records as JSON objects keyed by field name, on the shared reading rules of
// level/json_fields.h: a missing key (or null) keeps the field's value, a key
// that matches no field is skipped, and a value of the wrong type throws
// JsonFieldError naming the key, which the save store treats as an unreadable
// record. Records are written field by field in declaration order.
#pragma once

#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "level/json_fields.h"

namespace leapgrid {

using Json = nlohmann::ordered_json;

namespace record_json {

using json_fields::Read;
using json_fields::RequireObject;

// Absent text is null.
inline Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// Maps with integer keys are objects whose keys are the decimal numbers.
template <typename V>
Json IntKeyMap(const std::map<int32_t, V>& map) {
  Json object = Json::object();
  for (const auto& [key, value] : map) object[std::to_string(key)] = value;
  return object;
}

inline int32_t ParseIntKey(const std::string& text) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw JsonFieldError("map key is not a 32-bit integer: \"" + text + "\"");
  }
  return value;
}

template <typename V>
std::map<int32_t, V> IntKeyMapFrom(const Json& json, const char* what) {
  RequireObject(json, what);
  std::map<int32_t, V> map;
  for (const auto& [text, value] : json.items()) {
    V entry{};
    try {
      if (!value.is_null()) json_fields::ReadValue(value, entry);
    } catch (const nlohmann::json::exception& error) {
      throw JsonFieldError("\"" + text + "\": " + error.what());
    }
    map[ParseIntKey(text)] = std::move(entry);
  }
  return map;
}

template <typename V>
void ReadIntKeyMap(const Json& json, const char* key, std::map<int32_t, V>& field) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return;
  try {
    field = IntKeyMapFrom<V>(*it, key);
  } catch (const JsonFieldError& error) {
    throw JsonFieldError("\"" + std::string(key) + "\": " + error.what());
  }
}

}  // namespace record_json
}  // namespace leapgrid
