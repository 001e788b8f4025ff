// Reading and writing records as JSON objects keyed by field name.
//
// Records are written field by field in declaration order. Reading is
// forgiving about shape but not about content: a missing key (or null) keeps
// the field's current value, a key that matches no field is skipped, and a
// value of the wrong type throws (nlohmann::json::exception or
// std::invalid_argument), which the save store treats as an unreadable record.
#pragma once

#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/date_time.h"

namespace leapgrid {

using Json = nlohmann::ordered_json;

namespace record_json {

// Throws std::invalid_argument unless `json` is an object.
inline void RequireObject(const Json& json, const char* record) {
  if (!json.is_object()) throw std::invalid_argument(std::string(record) + " is not a JSON object");
}

template <typename T>
void Read(const Json& json, const char* key, T& field) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return;
  it->get_to(field);
}

// Absent text is null.
inline void Read(const Json& json, const char* key, std::optional<std::string>& field) {
  auto it = json.find(key);
  if (it == json.end()) return;
  if (it->is_null()) {
    field.reset();
  } else {
    field = it->get<std::string>();
  }
}

inline Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// Date-times travel as "MM/dd/yyyy HH:mm:ss".
inline Json Date(const DateTime& value) { return value.ToString(); }

inline void ReadDate(const Json& json, const char* key, DateTime& field) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return;
  field = DateTime::Parse(it->get<std::string>());
}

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
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw std::invalid_argument("map key is not a 32-bit integer: \"" + text + "\"");
  }
  return value;
}

template <typename V>
std::map<int32_t, V> IntKeyMapFrom(const Json& json, const char* what) {
  RequireObject(json, what);
  std::map<int32_t, V> map;
  for (const auto& [text, value] : json.items()) map[ParseIntKey(text)] = value.template get<V>();
  return map;
}

template <typename V>
void ReadIntKeyMap(const Json& json, const char* key, std::map<int32_t, V>& field) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return;
  field = IntKeyMapFrom<V>(*it, key);
}

}  // namespace record_json
}  // namespace leapgrid
