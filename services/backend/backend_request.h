// The backend's reading of request bodies and parameters, before any of it
// reaches the store: the JSON object, its text fields, the key lists and the
// data writes. Every refusal is a BackendError; nothing here touches storage,
// so the fuzz target drives these directly.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace leapgrid::services::backend {

// A request body: a JSON object nested at most 8 deep. InvalidParams otherwise.
nlohmann::json ParseBody(std::string_view body);
// The text field `name`; InvalidParams when it is missing or not a text.
std::string TextField(const nlohmann::json& body, const char* name);
// The same for a field that may be left out: empty when it is.
std::string OptionalTextField(const nlohmann::json& body, const char* name);
// "a,b,c" of "?keys=": at most 20 keys, empty parts skipped.
std::vector<std::string> ParseKeyList(std::string_view list);
// The values of a data write: an object of 1 to 20 keys (1–64 characters on
// one line), each a text of at most 512 KiB or null (remove).
void CheckDataWrite(const nlohmann::json& values);
// 3 to 25 characters on one line.
void CheckDisplayName(const std::string& displayName);

// A data or title data key: 1 to 64 characters on one line.
bool IsDataKey(const std::string& key);
// An installation's device key: 64 lowercase hexadecimal digits (256 bits).
bool IsDeviceKey(const std::string& key);
// Code points of a UTF-8 text.
size_t Characters(const std::string& text);

}  // namespace leapgrid::services::backend
