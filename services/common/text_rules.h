// Checks for the texts players send (names, titles, comments, ids).
//
// Texts are counted in characters (code points). Besides the length, a text
// must be well-formed UTF-8 without control characters (line breaks
// included: names, titles and comments are one line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace leapgrid::services {

enum class TextCheck { Ok, TooLong, Bad };

TextCheck CheckText(std::string_view text, size_t maxCharacters);

// A player or creator id: 1 to 64 characters of ASCII letters, digits, '-' and '_'.
bool IsPlayerId(std::string_view id);

// A decimal id from 1 to 2^31 - 1 with nothing around it; 0 otherwise.
int32_t ParseId(std::string_view text);

}  // namespace leapgrid::services
