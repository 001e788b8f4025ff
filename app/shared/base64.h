// Standard Base64 (RFC 4648 alphabet, "=" padding) for the digest and
// encryption helpers.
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
// Blanks and line breaks are skipped; anything else outside the alphabet, a
// length that is not a multiple of 4, or misplaced padding throws Base64Error.
std::vector<uint8_t> Base64Decode(std::string_view text);

}  // namespace leapgrid
