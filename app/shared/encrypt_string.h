// EncryptString: DES string encryption under a 4-character text key.
//
// The format other parties share: the key's UTF-16 code units, each in
// big-endian byte order, give the 8 DES key bytes, which also serve as the
// initialisation vector; the text is encrypted as UTF-16 little-endian bytes
// in CBC mode with PKCS#7 padding, and the cipher bytes travel as Base64.
// DES with a fixed IV is weak; it is kept for compatibility, not as
// protection of anything secret.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "build_settings.h"

namespace leapgrid {

// Bad key, text that is not Base64, or cipher text that does not decrypt
// under the key.
class EncryptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EncryptString {
 public:
  EncryptString() = delete;

  // The default key: 4 digits, a build setting.
  static inline const std::string Key_ = build::kEncryptKey;
  // Alphabet of GetRandomKey: the ten digits and twenty upper-case letters,
  // a build setting.
  static inline const std::string randomchars = build::kRandomChars;

  // The key must be 4 UTF-16 code units (8 key bytes); throws EncryptError.
  static std::string Encrypt(std::string_view text, std::string_view key);
  static std::string Encrypt(std::string_view text) { return Encrypt(text, Key_); }
  static std::string Decrypt(std::string_view text, std::string_view key);
  static std::string Decrypt(std::string_view text) { return Decrypt(text, Key_); }

  // 4 characters, each drawn uniformly from randomchars with the engine's
  // random generator.
  static std::string GetRandomKey();
};

}  // namespace leapgrid
