// Records as JSON objects keyed by field name, read leniently: a missing key
// keeps the field's default, a null keeps it too (a nullable text becomes
// null), and an unknown key is skipped. A value of the wrong type is an error
// naming the key. Date-times travel as text in the invariant form
// "MM/dd/yyyy HH:mm:ss" and are read back with DateTime::Parse.
//
// Values follow the same rules wherever they sit (a field, a list entry, a
// map entry):
// - std::optional<T> is T or null;
// - std::shared_ptr<T> is T or null; a value read is always a new object,
//   never the one the target held, and a null list entry is a null pointer;
// - std::map<int32_t, V> is an object keyed by the decimal numbers, a null
//   entry being V's default;
// - std::vector<T> is a list of T.
//
// A record declares its JSON once, from the list of its fields:
//
//   struct LevelData { bool isUnLock = false; int32_t like = 0; };
//   LEAPGRID_JSON_FIELDS(LevelData, "LevelData", isUnLock, like)
//
// Works with nlohmann::json and nlohmann::ordered_json alike; write with
// ordered_json where the key order is part of the format.
#pragma once

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/date_time.h"

namespace leapgrid {

class JsonFieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// DateTime <-> JSON text, found by nlohmann through argument-dependent lookup.
template <class BasicJson>
void to_json(BasicJson& j, const DateTime& value) {
  j = value.ToString();
}

template <class BasicJson>
void from_json(const BasicJson& j, DateTime& value) {
  if (!j.is_string()) throw JsonFieldError(fmt::format("a date-time must be text, not {}", j.type_name()));
  try {
    value = DateTime::Parse(j.template get_ref<const typename BasicJson::string_t&>());
  } catch (const DateTimeFormatError& e) {
    throw JsonFieldError(e.what());
  }
}

namespace json_fields {

// The two document types records are read from and written to.
template <class J>
concept AnyJson = std::same_as<J, nlohmann::json> || std::same_as<J, nlohmann::ordered_json>;
template <class J>
concept OrderedJson = std::same_as<J, nlohmann::ordered_json>;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Declared first so that each overload sees all the others, whatever nests in what.
template <class BasicJson>
void ReadValue(const BasicJson& j, int32_t& out);
template <class BasicJson>
void ReadValue(const BasicJson& j, bool& out);
template <class BasicJson>
void ReadValue(const BasicJson& j, std::string& out);
template <class BasicJson, class T>
void ReadValue(const BasicJson& j, std::optional<T>& out);
template <class BasicJson, class T>
void ReadValue(const BasicJson& j, std::shared_ptr<T>& out);
template <class BasicJson, class T>
void ReadValue(const BasicJson& j, std::vector<T>& out);
template <class BasicJson, class V>
void ReadValue(const BasicJson& j, std::map<int32_t, V>& out);
template <class BasicJson, class T>
void ReadValue(const BasicJson& j, T& out);

template <class BasicJson, class T>
void WriteValue(BasicJson& j, const std::optional<T>& value);
template <class BasicJson, class T>
void WriteValue(BasicJson& j, const std::shared_ptr<T>& value);
template <class BasicJson, class T>
void WriteValue(BasicJson& j, const std::vector<T>& values);
template <class BasicJson, class V>
void WriteValue(BasicJson& j, const std::map<int32_t, V>& map);
template <class BasicJson, class T>
void WriteValue(BasicJson& j, const T& value);

template <class BasicJson>
void ReadValue(const BasicJson& j, int32_t& out) {
  if (j.is_number_integer()) {
    const bool fits = j.is_number_unsigned() ? j.template get<uint64_t>() <= INT32_MAX
                                             : j.template get<int64_t>() >= INT32_MIN &&
                                                   j.template get<int64_t>() <= INT32_MAX;
    if (!fits) throw JsonFieldError(fmt::format("{} is outside the 32-bit range", j.dump()));
    out = static_cast<int32_t>(j.template get<int64_t>());
    return;
  }
  if (j.is_number_float()) {
    const double d = j.template get<double>();
    if (std::trunc(d) != d || d < INT32_MIN || d > INT32_MAX) {
      throw JsonFieldError(fmt::format("{} is not a 32-bit integer", j.dump()));
    }
    out = static_cast<int32_t>(d);
    return;
  }
  throw JsonFieldError(fmt::format("expected an integer, not {}", j.type_name()));
}

template <class BasicJson>
void ReadValue(const BasicJson& j, bool& out) {
  if (!j.is_boolean()) throw JsonFieldError(fmt::format("expected true or false, not {}", j.type_name()));
  out = j.template get<bool>();
}

template <class BasicJson>
void ReadValue(const BasicJson& j, std::string& out) {
  if (!j.is_string()) throw JsonFieldError(fmt::format("expected text, not {}", j.type_name()));
  out = j.template get<std::string>();
}

template <class BasicJson, class T>
void ReadValue(const BasicJson& j, std::optional<T>& out) {
  T value{};
  ReadValue(j, value);
  out = std::move(value);
}

template <class BasicJson, class T>
void ReadValue(const BasicJson& j, std::shared_ptr<T>& out) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  T value{};
  ReadValue(j, value);
  out = std::make_shared<T>(std::move(value));
}

template <class BasicJson, class T>
void ReadValue(const BasicJson& j, std::vector<T>& out) {
  if (!j.is_array()) throw JsonFieldError(fmt::format("expected a list, not {}", j.type_name()));
  std::vector<T> values;
  values.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    try {
      T value{};
      ReadValue(j[i], value);
      values.push_back(std::move(value));
    } catch (const JsonFieldError& e) {
      throw JsonFieldError(fmt::format("[{}]: {}", i, e.what()));
    }
  }
  out = std::move(values);
}

inline int32_t ParseIntKey(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw JsonFieldError(fmt::format("map key is not a 32-bit integer: \"{}\"", text));
  }
  return value;
}

template <class BasicJson, class V>
void ReadValue(const BasicJson& j, std::map<int32_t, V>& out) {
  if (!j.is_object()) throw JsonFieldError(fmt::format("expected an object, not {}", j.type_name()));
  std::map<int32_t, V> values;
  for (const auto& [text, item] : j.items()) {
    const int32_t key = ParseIntKey(text);
    V value{};
    try {
      if (!item.is_null()) ReadValue(item, value);
    } catch (const JsonFieldError& e) {
      throw JsonFieldError(fmt::format("\"{}\": {}", text, e.what()));
    } catch (const nlohmann::json::exception& e) {
      throw JsonFieldError(fmt::format("\"{}\": {}", text, e.what()));
    }
    values[key] = std::move(value);
  }
  out = std::move(values);
}

// Anything else goes through its own from_json.
template <class BasicJson, class T>
void ReadValue(const BasicJson& j, T& out) {
  j.get_to(out);
}

// An optional or a pointer: its value, or null.
template <class BasicJson, class Nullable>
void WriteValueOrNull(BasicJson& j, const Nullable& value) {
  if (value) {
    WriteValue(j, *value);
  } else {
    j = nullptr;
  }
}

template <class BasicJson, class T>
void WriteValue(BasicJson& j, const std::optional<T>& value) {
  WriteValueOrNull(j, value);
}

template <class BasicJson, class T>
void WriteValue(BasicJson& j, const std::shared_ptr<T>& value) {
  WriteValueOrNull(j, value);
}

template <class BasicJson, class T>
void WriteValue(BasicJson& j, const std::vector<T>& values) {
  j = BasicJson::array();
  for (const auto& value : values) {
    BasicJson item;
    WriteValue(item, value);
    j.push_back(std::move(item));
  }
}

template <class BasicJson, class V>
void WriteValue(BasicJson& j, const std::map<int32_t, V>& map) {
  j = BasicJson::object();
  for (const auto& [key, value] : map) WriteValue(j[std::to_string(key)], value);
}

// Anything else goes through its own to_json.
template <class BasicJson, class T>
void WriteValue(BasicJson& j, const T& value) {
  j = value;
}

// Reads object[key] into field following the rules at the top of this file.
template <class BasicJson, class T>
void Read(const BasicJson& object, const char* key, T& field) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (it->is_null()) {
    if constexpr (IsOptional<T>::value) field.reset();
    return;
  }
  try {
    ReadValue(*it, field);
  } catch (const JsonFieldError& e) {
    throw JsonFieldError(fmt::format("\"{}\": {}", key, e.what()));
  } catch (const nlohmann::json::exception& e) {
    throw JsonFieldError(fmt::format("\"{}\": {}", key, e.what()));
  }
}

template <class BasicJson, class T>
void Write(BasicJson& object, const char* key, const T& value) {
  WriteValue(object[key], value);
}

template <class BasicJson>
void RequireObject(const BasicJson& j, std::string_view what) {
  if (!j.is_object()) throw JsonFieldError(fmt::format("{} must be a JSON object, not {}", what, j.type_name()));
}

}  // namespace json_fields
}  // namespace leapgrid

// LEAPGRID_JSON_FIELDS(Type, what, field, ...) declares to_json and from_json
// of Type for both document types: an object with one key per listed field,
// named as the field, written in the listed order and read by the rules
// above. `what` names the record in the error for a value that is not an
// object. A read that fails leaves the target unchanged. Use it at namespace
// scope in Type's namespace, after the type; up to 63 fields.
#define LEAPGRID_JSON_FIELDS(Type, what, ...)                                      \
  LEAPGRID_JSON_DETAIL_WRITER(Type, ::leapgrid::json_fields::AnyJson, __VA_ARGS__) \
  LEAPGRID_JSON_DETAIL_READER(Type, what, __VA_ARGS__)

// The same, but written only as nlohmann::ordered_json: for records whose key
// order is part of a wire format, so that it cannot be lost to the sorted keys
// of nlohmann::json. Reading takes both document types.
#define LEAPGRID_JSON_ORDERED_FIELDS(Type, what, ...)                                  \
  LEAPGRID_JSON_DETAIL_WRITER(Type, ::leapgrid::json_fields::OrderedJson, __VA_ARGS__) \
  LEAPGRID_JSON_DETAIL_READER(Type, what, __VA_ARGS__)

#define LEAPGRID_JSON_DETAIL_WRITE_FIELD(field) \
  ::leapgrid::json_fields::Write(leapgrid_json, #field, leapgrid_value.field);
#define LEAPGRID_JSON_DETAIL_READ_FIELD(field) \
  ::leapgrid::json_fields::Read(leapgrid_json, #field, leapgrid_read.field);

#define LEAPGRID_JSON_DETAIL_WRITER(Type, Document, ...)                                     \
  template <Document BasicJson>                                                              \
  void to_json(BasicJson& leapgrid_json, const Type& leapgrid_value) {                       \
    leapgrid_json = BasicJson::object();                                                     \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(LEAPGRID_JSON_DETAIL_WRITE_FIELD, __VA_ARGS__)) \
  }

#define LEAPGRID_JSON_DETAIL_READER(Type, what, ...)                                        \
  template <::leapgrid::json_fields::AnyJson BasicJson>                                     \
  void from_json(const BasicJson& leapgrid_json, Type& leapgrid_target) {                   \
    ::leapgrid::json_fields::RequireObject(leapgrid_json, what);                            \
    Type leapgrid_read = leapgrid_target;                                                   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(LEAPGRID_JSON_DETAIL_READ_FIELD, __VA_ARGS__)) \
    leapgrid_target = std::move(leapgrid_read);                                             \
  }
