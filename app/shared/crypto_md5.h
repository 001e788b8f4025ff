// MD5 digests of a text's UTF-8 bytes in the text forms the game uses.
// MD5 is kept for the forms other parties expect; it is not a protection.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace leapgrid {

class CryptoMD5 {
 public:
  CryptoMD5() = delete;

  // Base64 of the 16-byte digest (24 characters).
  static std::string ToMD5(std::string_view text);
  // The digest as 32 upper-case hex digits (both forms give the same text).
  static std::string Get32MD5One(std::string_view text);
  static std::string Get32MD5Two(std::string_view text);
  // Digest bytes 4 to 11 as 16 upper-case hex digits.
  static std::string Get16MD5One(std::string_view text);
  static std::string Get16MD5Two(std::string_view text);

  static std::array<uint8_t, 16> Digest(std::string_view text);
};

}  // namespace leapgrid
