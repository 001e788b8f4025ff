// OpenSSL 3 keeps single DES only in the legacy provider or the deprecated
// DES_* functions; the functions need no provider set-up.
#define OPENSSL_SUPPRESS_DEPRECATED 1

#include "app/shared/encrypt_string.h"

#include <openssl/des.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/base64.h"
#include "platform/base/random.h"
#include "platform/base/utf8.h"

namespace leapgrid {
namespace {

// Serves as the cipher block, key and IV size, which are all 8 bytes in DES.
constexpr std::size_t kBlock = 8;

// Writes the high byte of each unit first, so "2580" becomes 00 32 00 35 00 38 00 30. The length
// is counted in UTF-16 units: a character outside the basic plane uses up two of the four.
void KeyBytes(std::string_view key, DES_cblock& bytes) {
  const std::u16string units = utf8::ToUtf16(key);
  if (units.size() * 2 != kBlock) {
    throw EncryptError("the key must be 4 characters (8 key bytes), got " + std::to_string(units.size() * 2) +
                       " bytes");
  }
  for (std::size_t i = 0; i < units.size(); ++i) {
    bytes[2 * i] = static_cast<unsigned char>(units[i] >> 8);
    bytes[2 * i + 1] = static_cast<unsigned char>(units[i] & 0xFF);
  }
}

std::vector<uint8_t> RunDes(const std::vector<uint8_t>& input, std::string_view key, int direction) {
  DES_cblock keyBytes;
  KeyBytes(key, keyBytes);
  DES_key_schedule schedule;
  // The unchecked form skips the parity test. Keys made from text do not carry DES's odd parity (a
  // 00 byte already breaks it), so a checked set-up would refuse them.
  DES_set_key_unchecked(&keyBytes, &schedule);
  DES_cblock iv;
  std::memcpy(iv, keyBytes, kBlock);
  std::vector<uint8_t> output(input.size());
  // The input must be whole blocks, since the output has exactly its size; Encrypt pads and
  // Decrypt checks the length beforehand. The call also overwrites iv, which is why it is a copy
  // made afresh for each run.
  DES_ncbc_encrypt(input.data(), output.data(), static_cast<long>(input.size()), &schedule, &iv, direction);
  return output;
}

}  // namespace

std::string EncryptString::Encrypt(std::string_view text, std::string_view key) {
  const std::u16string units = utf8::ToUtf16(text);
  std::vector<uint8_t> plain;
  plain.reserve(units.size() * 2 + kBlock);
  for (char16_t unit : units) {
    // Low byte first, the opposite of the key's byte order; swapping either one changes the cipher
    // text.
    plain.push_back(static_cast<uint8_t>(unit & 0xFF));
    plain.push_back(static_cast<uint8_t>(unit >> 8));
  }
  // Ranges from 1 to 8, never 0: 2 bytes of text get six bytes of value 6, and 8 bytes get a
  // further block of eight 8s. Decrypt relies on there being padding to remove.
  const auto pad = static_cast<uint8_t>(kBlock - plain.size() % kBlock);
  plain.insert(plain.end(), pad, pad);
  return Base64Encode(RunDes(plain, key, DES_ENCRYPT));
}

std::string EncryptString::Decrypt(std::string_view text, std::string_view key) {
  std::vector<uint8_t> cipher;
  try {
    cipher = Base64Decode(text);
  } catch (const Base64Error& error) {
    throw EncryptError(std::string("cipher text is not Base64: ") + error.what());
  }
  // Also guards plain.back() below, which needs at least one byte.
  if (cipher.empty() || cipher.size() % kBlock != 0) {
    throw EncryptError("cipher text is not a whole number of 8-byte blocks");
  }
  const std::vector<uint8_t> plain = RunDes(cipher, key, DES_DECRYPT);
  const uint8_t pad = plain.back();
  bool padOk = pad >= 1 && pad <= kBlock;
  // With pad at most 8 and plain at least one block long, the index stays in range.
  for (std::size_t i = 0; padOk && i < pad; ++i) padOk = plain[plain.size() - 1 - i] == pad;
  if (!padOk) throw EncryptError("cipher text does not decrypt under this key (bad padding)");
  const std::size_t length = plain.size() - pad;
  if (length % 2 != 0) throw EncryptError("decrypted bytes are not UTF-16 text");
  std::u16string units(length / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(plain[2 * i] | (plain[2 * i + 1] << 8));
  }
  return utf8::FromUtf16(units);
}

std::string EncryptString::GetRandomKey() {
  std::string key;
  const auto count = static_cast<int32_t>(randomchars.size());
  // The draws are independent, so characters may repeat, and each one advances the shared random
  // generator.
  for (int i = 0; i < 4; ++i) key.push_back(randomchars[static_cast<std::size_t>(Random::Range(0, count))]);
  return key;
}

}  // namespace leapgrid
