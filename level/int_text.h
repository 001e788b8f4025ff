// Decimal 32-bit integers in the level texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace leapgrid {

// Reads an optionally signed decimal integer with surrounding white space
// allowed. On failure returns nothing and, when `why` is given, says why
// ("is not a decimal integer" or "is outside the 32-bit range").
std::optional<int32_t> ParseInt32(std::string_view text, std::string* why = nullptr);

// Quotes a piece of input for an error message, escaping control characters
// and cutting it short when it is long.
std::string QuoteForMessage(std::string_view text);

}  // namespace leapgrid
