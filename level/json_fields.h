// Records as JSON objects keyed by field name, read leniently: a missing key
// keeps the field's default, a null keeps it too (a nullable text becomes
// null), and an unknown key is skipped. A value of the wrong type is an error
// naming the key. Date-times travel as text in the invariant form
// "MM/dd/yyyy HH:mm:ss" and are read back with DateTime::Parse.
//
// Works with nlohmann::json and nlohmann::ordered_json alike; write with
// ordered_json where the key order is part of the format.
#pragma once

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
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

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class BasicJson>
void ReadValue(const BasicJson& j, int32_t& out);
template <class BasicJson>
void ReadValue(const BasicJson& j, bool& out);
template <class BasicJson>
void ReadValue(const BasicJson& j, std::string& out);
template <class BasicJson, class T>
void ReadValue(const BasicJson& j, std::optional<T>& out);
template <class BasicJson, class T>
void ReadValue(const BasicJson& j, std::vector<T>& out);
template <class BasicJson, class T>
void ReadValue(const BasicJson& j, T& out);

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

// Anything else goes through its own from_json.
template <class BasicJson, class T>
void ReadValue(const BasicJson& j, T& out) {
  j.get_to(out);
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

// Writes a nullable text as a string or null.
template <class BasicJson>
void Write(BasicJson& object, const char* key, const std::optional<std::string>& value) {
  if (value) {
    object[key] = *value;
  } else {
    object[key] = nullptr;
  }
}

template <class BasicJson, class T>
void Write(BasicJson& object, const char* key, const T& value) {
  object[key] = value;
}

template <class BasicJson>
void RequireObject(const BasicJson& j, std::string_view what) {
  if (!j.is_object()) throw JsonFieldError(fmt::format("{} must be a JSON object, not {}", what, j.type_name()));
}

}  // namespace json_fields
}  // namespace leapgrid
