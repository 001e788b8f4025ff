/*
 * Hashes text with OpenSSL's MD5 and spells the 16 digest bytes as Base64 or upper-case hex, with
 * Digest as the common source, so a failed hash reaches the caller of each form as
 * std::runtime_error.
 */
#include "app/shared/crypto_md5.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "platform/base/base64.h"

namespace leapgrid {
namespace {

std::string UpperHex(const uint8_t* bytes, std::size_t count) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0F]);
  }
  return text;
}

}  // namespace

std::array<uint8_t, 16> CryptoMD5::Digest(std::string_view text) {
  std::array<uint8_t, 16> digest{};
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 || length != 16) {
    throw std::runtime_error("MD5 digest failed");
  }
  return digest;
}

std::string CryptoMD5::ToMD5(std::string_view text) { return Base64Encode(Digest(text)); }

// The temporary array lives until UpperHex returns, so the pointer into it stays valid.
std::string CryptoMD5::Get32MD5One(std::string_view text) { return UpperHex(Digest(text).data(), 16); }

std::string CryptoMD5::Get32MD5Two(std::string_view text) { return Get32MD5One(text); }

// Starts at byte 4 and takes 8 bytes: for "abc", 900150983CD24FB0D6963F7D28E17F72 gives
// 3CD24FB0D6963F7D.
std::string CryptoMD5::Get16MD5One(std::string_view text) { return UpperHex(Digest(text).data() + 4, 8); }

std::string CryptoMD5::Get16MD5Two(std::string_view text) { return Get16MD5One(text); }

}  // namespace leapgrid
