/*
 * Computes an MD5 digest with OpenSSL's one-shot call and returns it as lowercase hexadecimal
 * text, 32 characters for 16 bytes. The text overload only reinterprets its bytes and forwards
 * them.
 */
#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>

#include "app/shared/game_tools.h"

namespace leapgrid {

std::string GameTools::GetMD5Hash(std::span<const uint8_t> bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
    char cause[256] = "unknown";
    // The queue may be empty, in which case cause keeps "unknown".
    if (const unsigned long code = ERR_get_error(); code != 0) ERR_error_string_n(code, cause, sizeof cause);
    throw std::runtime_error(std::string("GetMD5Hash() fail,error:") + cause);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first: byte 0xA7 becomes "a7", and 0x05 keeps its leading zero.
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0x0F]);
  }
  return text;
}

std::string GameTools::GetMD5Hash(std::string_view bytes) {
  return GetMD5Hash(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace leapgrid
