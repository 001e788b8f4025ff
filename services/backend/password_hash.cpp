/*
 * Hashes and checks passwords through libargon2 and digests text with SHA-256. The encoded hash
 * carries its own salt and costs and VerifyPassword reads them from there, so changing the
 * constants below affects new hashes while stored ones still verify.
 */
#include "services/backend/password_hash.h"

#include <argon2.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

#include "platform/base/secure_random.h"

namespace leapgrid::services::backend {
namespace {

// OWASP's Argon2id minimum: 19 MiB, two passes, one lane.
constexpr uint32_t kTimeCost = 2;
constexpr uint32_t kMemoryKiB = 19 * 1024;
constexpr uint32_t kLanes = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

}  // namespace

std::string HashPassword(std::string_view password) {
  unsigned char salt[kSaltBytes];
  SecureRandomBytes(salt, sizeof salt);
  const size_t length = argon2_encodedlen(kTimeCost, kMemoryKiB, kLanes, kSaltBytes, kHashBytes, Argon2_id);
  std::string encoded(length, '\0');
  const int result = argon2id_hash_encoded(kTimeCost, kMemoryKiB, kLanes, password.data(), password.size(), salt,
                                           sizeof salt, kHashBytes, encoded.data(), encoded.size());
  if (result != ARGON2_OK) throw std::runtime_error(std::string("password hash failed: ") + argon2_error_message(result));
  // argon2_encodedlen counts the terminating null, so the buffer is cut at the first one;
  // otherwise the stored string would end in a stray null character.
  encoded.resize(encoded.find('\0'));
  return encoded;
}

bool VerifyPassword(std::string_view password, const std::string& encoded) {
  // rfind from position 0 tests the prefix alone, so an Argon2i hash is refused before libargon2
  // sees it.
  if (encoded.rfind("$argon2id$", 0) != 0) return false;
  return argon2id_verify(encoded.c_str(), password.data(), password.size()) == ARGON2_OK;
}

void SpendVerificationTime(std::string_view password) {
  static const std::string dummy = HashPassword("no account has this password");
  (void)VerifyPassword(password, dummy);
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return LowerHex(digest, sizeof digest);
}

}  // namespace leapgrid::services::backend
