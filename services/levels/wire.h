// The level server's wire form.
//
// A POST body is the JSON text, UTF-8, gzip, Base64, form-escaped (the
// game's client sends "+", "/" and "=" percent-escaped). An answer is one
// type digit (0 success, 1 no data, 2 error) followed by the payload, then
// UTF-8, gzip and Base64, not escaped. Errors carry a short English code as
// their payload; WireError holds one.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace leapgrid::services::levels {

enum class AnswerType { Success = 0, NoData = 1, Error = 2 };

// A refused request: `code` is the error payload the client gets.
class WireError : public std::runtime_error {
 public:
  explicit WireError(const std::string& code) : std::runtime_error(code) {}
  std::string code() const { return what(); }
};

// Error payloads. The first three are the ones the game's upload recognises.
namespace codes {
inline constexpr const char* kLevelStrRepeated = "LevelStr Repeated";
inline constexpr const char* kCreatorIdVerifyFailed = "Creator Id Verify Failed";
inline constexpr const char* kMaxLevelCount = "MaxLevelCount";
inline constexpr const char* kRecordVerifyFailed = "Record Verify Failed";
inline constexpr const char* kLevelStrError = "LevelStr Error";
inline constexpr const char* kPlayerIdVerifyFailed = "Player Id Verify Failed";
inline constexpr const char* kTooManyRequests = "Too Many Requests";
inline constexpr const char* kTextTooLong = "Text Too Long";
inline constexpr const char* kBadText = "Bad Text";
inline constexpr const char* kBadEncoding = "Bad Encoding";
inline constexpr const char* kBadGzip = "Bad Gzip";
inline constexpr const char* kInflatedTooLarge = "Inflated Too Large";
inline constexpr const char* kBodyTooLarge = "Body Too Large";
inline constexpr const char* kBadUtf8 = "Bad UTF-8";
inline constexpr const char* kBadJson = "Bad JSON";
inline constexpr const char* kBadField = "Bad Field";
inline constexpr const char* kBadId = "Bad Id";
inline constexpr const char* kUnknownEndpoint = "Unknown Endpoint";
inline constexpr const char* kServerError = "Server Error";
}  // namespace codes

// Inflated bodies longer than this are refused while inflating.
inline constexpr size_t kMaxInflatedBytes = 64 * 1024;

// Undoes the form escaping: "%hh" becomes its byte; a lone "+" is taken as
// itself (Base64 has no blanks). Throws WireError(kBadEncoding).
std::string FormUnescape(std::string_view body);

// The JSON of a POST body. Throws WireError for each layer that fails.
nlohmann::json DecodeBody(std::string_view body);

// The answer body for `type` and `payload`.
std::string EncodeAnswer(AnswerType type, std::string_view payload);

}  // namespace leapgrid::services::levels
