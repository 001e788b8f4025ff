/*
 * Pins the digest and encryption helpers to fixed outputs, so a change of byte order, padding or
 * letter case shows up as a failure. The MD5 cases compare one digest in its different spellings.
 * The encryption cases run known vectors in both directions, then check that bad input ends in
 * EncryptError and that random keys are usable as they come.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/base/base64.h"
#include "app/shared/crypto_md5.h"
#include "app/shared/encrypt_string.h"
#include "app/shared/game_tools.h"
#include "platform/base/random.h"

namespace leapgrid {
namespace {

TEST(Md5, KnownAnswersInEveryForm) {
  // RFC 1321 test suite, plus a Chinese text (digest of its UTF-8 bytes).
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"生命", "3e4382b2e922996fcc96b1bb643e051f"},
  };
  for (const auto& [text, hex] : cases) EXPECT_EQ(GameTools::GetMD5Hash(std::string_view(text)), hex) << text;

  EXPECT_EQ(CryptoMD5::ToMD5("abc"), "kAFQmDzST7DWlj99KOF/cg==");
  EXPECT_EQ(CryptoMD5::ToMD5("生命"), "PkOCsukimW/MlrG7ZD4FHw==");
  EXPECT_EQ(CryptoMD5::Get32MD5One("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(CryptoMD5::Get32MD5Two("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(CryptoMD5::Get16MD5One("abc"), "3CD24FB0D6963F7D");
  EXPECT_EQ(CryptoMD5::Get16MD5Two("abc"), "3CD24FB0D6963F7D");
}

TEST(EncryptString, MatchesDesCbcOfUtf16WithTheKeyAsIv) {
  // Computed with the openssl command line: UTF-16LE text, DES-CBC,
  // key = iv = UTF-16BE bytes of the key text.
  const struct {
    // The texts cover different padding lengths: "a" is 2 bytes plus 6 of padding, while the empty
    // text becomes a whole block of padding. The emoji is a surrogate pair, so it takes 4 bytes.
    const char* text;
    const char* key;
    const char* cipher;
  } cases[] = {
      {"a", "2580", "9wMgaOeTjvw="},
      {"", "2580", "qdd9u1v9cJQ="},
      {"😀", "2580", "YdYC1okJ0aQ="},
      {"生命耗尽，观看广告后生命+30", "2580", "zmVXXK+LE6GWMTXtVyZzXzjyrWfDt4hEGYSapwZY9fk="},
      {"Hello, Leapgrid! 12345678", "2580",
       "sD/XT60BQaU16jSI6w0LCxxzSTDJjqbAyb3cRTtmpFyzRtkw1jCOUX1xr/S/vaLvlIJNIX4v16U="},
      {"Hello, Leapgrid! 12345678", "AB12",
       "vTWGwHJr+YTcIzyUQl05EBTL+uUGZ7uNYVBDmWq0H+jcBuMdAtO2MlAsAVvSe8U180ZF44JKmag="},
  };
  for (const auto& c : cases) {
    // An exact comparison works because the IV comes from the key: the same text and key give the
    // same cipher text each time.
    EXPECT_EQ(EncryptString::Encrypt(c.text, c.key), c.cipher) << c.text;
    EXPECT_EQ(EncryptString::Decrypt(c.cipher, c.key), c.text) << c.text;
  }
  // The default key is a build setting, so this checks only the round trip, not a fixed cipher
  // text.
  EXPECT_EQ(EncryptString::Decrypt(EncryptString::Encrypt("默认密钥 text")), "默认密钥 text");
}

TEST(EncryptString, BadKeysAndCipherTextsAreErrors) {
  // Three characters make 6 key bytes and five make 10; only 8 are accepted.
  EXPECT_THROW(EncryptString::Encrypt("x", "123"), EncryptError);
  EXPECT_THROW(EncryptString::Encrypt("x", "12345"), EncryptError);
  EXPECT_THROW(EncryptString::Decrypt("not base64!", "2580"), EncryptError);
  EXPECT_THROW(EncryptString::Decrypt("AAAA", "2580"), EncryptError);  // 3 bytes: no whole block
  // Encryption adds at least one byte of padding, so even an empty text has a cipher block and an
  // empty cipher text is an error.
  EXPECT_THROW(EncryptString::Decrypt("", "2580"), EncryptError);
  // Under the wrong key the padding check fails (this vector's padding does).
  EXPECT_THROW(EncryptString::Decrypt("9wMgaOeTjvw=", "AB12"), EncryptError);
}

TEST(EncryptString, RandomKeysUseTheAlphabet) {
  ASSERT_EQ(EncryptString::randomchars.size(), 30u);
  ASSERT_EQ(EncryptString::Key_.size(), 4u);
  // The fixed seed makes the 800 draws below repeatable, so the final check that all 30 characters
  // turned up cannot pass on one run and fail on the next.
  Random::InitState(5);
  std::set<char> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string key = EncryptString::GetRandomKey();
    ASSERT_EQ(key.size(), 4u);
    for (char c : key) {
      EXPECT_NE(EncryptString::randomchars.find(c), std::string::npos) << c;
      seen.insert(c);
    }
    EXPECT_EQ(EncryptString::Decrypt(EncryptString::Encrypt("round trip", key), key), "round trip");
  }
  EXPECT_EQ(seen.size(), 30u);
}

}  // namespace
}  // namespace leapgrid
