/*
 * Exercises real Argon2id hashing at full cost, the random hex secrets and the SHA-256 digest.
 */
#include "services/backend/password_hash.h"

#include <gtest/gtest.h>

#include "platform/base/secure_random.h"

namespace leapgrid::services::backend {
namespace {

TEST(PasswordHashTest, AHashMatchesOnlyItsOwnPasswordAndIsSaltedEachTime) {
  const std::string hash = HashPassword("correct horse");
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_EQ(hash.find("correct"), std::string::npos);
  EXPECT_TRUE(VerifyPassword("correct horse", hash));
  for (const char* wrong : {"correct hors", "correct horse ", "Correct horse", ""}) {
    EXPECT_FALSE(VerifyPassword(wrong, hash)) << wrong;
  }
  EXPECT_NE(HashPassword("correct horse"), hash) << "a fresh salt per hash";
  // The first, second and last entries fail the prefix test; "$argon2id$garbage" passes it and has
  // to be refused by libargon2's own decoding.
  for (const char* broken : {"", "$argon2i$v=19$m=19456,t=2,p=1$c2FsdA$aGFzaA", "$argon2id$garbage", "plain"}) {
    EXPECT_FALSE(VerifyPassword("correct horse", broken)) << broken;
  }
}

TEST(PasswordHashTest, SecretsAreRandomHexAndTicketsHashToFixedDigests) {
  // Two hex digits per byte, so 16 bytes give 32 characters.
  const std::string a = SecureRandomHex(16);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(SecureRandomHex(16), a);
  // The well-known SHA-256 test value for "abc".
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace leapgrid::services::backend
