// Escaping text for URLs and form bodies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace leapgrid {

// A query value: every byte except A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case
// hexadecimal), so "&", "=", "+" and blanks stay inside the one value.
std::string EscapeQueryValue(std::string_view text);

// A form-encoded body (application/x-www-form-urlencoded): A-Z a-z 0-9 and
// - . _ * stay, a blank becomes "+", every other byte %xx with lower-case
// hexadecimal digits (a Base64 text's "+", "/" and "=" reach the server as
// %2b, %2f and %3d).
std::string FormEscape(std::string_view text);

// Undoes either form: %XX in any case, "+" as a blank. Null for a "%" not
// followed by two hexadecimal digits.
std::optional<std::string> FormUnescape(std::string_view text);

}  // namespace leapgrid
