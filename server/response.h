// The level server's answer envelope: a type digit followed by the payload.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace leapgrid {

enum class ResponseType : int32_t { Success = 0, NoData = 1, Error = 2 };

class Response {
 public:
  // Any digit may arrive; only 0 and 1 have names, every other one is an error.
  ResponseType responseType = ResponseType::Success;
  // The payload (JSON, or a short English error code); null for none.
  std::optional<std::string> jsonData;

  // The type's decimal digits followed by the payload.
  std::string ToString() const;
  // Unescapes the text (GameTools::Unescape), then reads the first character
  // as the type and the rest as the payload. Blank text gives Error with no
  // payload. Null when the first character is not a digit.
  static std::optional<Response> FromString(std::string_view text);
};

}  // namespace leapgrid
