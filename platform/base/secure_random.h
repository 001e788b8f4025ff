// Unpredictable random bytes for secrets and ids (session tickets, device
// keys, player ids, codes), from OpenSSL's generator, and their lower-case hex
// form. The seeded generator of random.h is for play, never for these.
#pragma once

#include <cstddef>
#include <string>

namespace leapgrid {

// Fills `size` bytes; throws std::runtime_error when the generator has none.
void SecureRandomBytes(unsigned char* out, size_t size);
// `bytes` random bytes as 2 * `bytes` lower-case hex digits.
std::string SecureRandomHex(size_t bytes);
// `size` bytes as lower-case hex digits, two per byte.
std::string LowerHex(const unsigned char* bytes, size_t size);

}  // namespace leapgrid
