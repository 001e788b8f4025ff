/*
 * Converts between envelope text and a Response: ToString joins type number and payload,
 * FromString unescapes the text and splits it after its first character.
 */
#include "server/response.h"

#include <algorithm>
#include <cctype>

#include "app/shared/game_tools.h"

namespace leapgrid {

std::string Response::ToString() const {
  return std::to_string(static_cast<int32_t>(responseType)) + jsonData.value_or("");
}

std::optional<Response> Response::FromString(std::string_view text) {
  const std::string unescaped = GameTools::Unescape(text);
  Response response;
  // all_of is true for an empty range, so empty text counts as blank and front() below has a
  // character to read.
  const bool blank = std::all_of(unescaped.begin(), unescaped.end(),
                                 [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  if (blank) {
    response.responseType = ResponseType::Error;
    return response;
  }
  const char digit = unescaped.front();
  // "7" passes as an unnamed type; "1" alone gives NoData with an empty, not null, payload.
  if (digit < '0' || digit > '9') return std::nullopt;
  response.responseType = static_cast<ResponseType>(digit - '0');
  response.jsonData = unescaped.substr(1);
  return response;
}

}  // namespace leapgrid
