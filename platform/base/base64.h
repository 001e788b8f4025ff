// Standard Base64 (RFC 4648 alphabet with '+' and '/', '=' padding, no line
// breaks): the outer layer of the level string and of the digest and string
// encryption texts.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace leapgrid {

class Base64Error : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

std::string Base64Encode(std::span<const uint8_t> bytes);

// Strict apart from white space (blanks, tabs, line breaks), which is skipped so
// that text pasted with a trailing line break still reads. Anything else outside
// the alphabet, a length that is not a multiple of four, or padding anywhere but
// at the end throws Base64Error.
std::vector<uint8_t> Base64Decode(std::string_view text);

}  // namespace leapgrid
