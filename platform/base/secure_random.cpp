/*
 * Draws bytes from OpenSSL and writes bytes as hex text; a failed draw throws, so SecureRandomHex
 * never formats an unfilled buffer.
 */
#include "platform/base/secure_random.h"

#include <openssl/rand.h>

#include <climits>
#include <stdexcept>
#include <vector>

namespace leapgrid {

void SecureRandomBytes(unsigned char* out, size_t size) {
  // RAND_bytes takes an int, so larger sizes are refused before the cast; only a result of 1 means
  // success.
  if (size > static_cast<size_t>(INT_MAX) || RAND_bytes(out, static_cast<int>(size)) != 1) {
    throw std::runtime_error("no secure random bytes");
  }
}

std::string SecureRandomHex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  SecureRandomBytes(raw.data(), raw.size());
  return LowerHex(raw.data(), raw.size());
}

std::string LowerHex(const unsigned char* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * size);
  for (size_t i = 0; i < size; ++i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0x0f]);
  }
  return text;
}

}  // namespace leapgrid
