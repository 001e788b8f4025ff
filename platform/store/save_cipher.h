// Encryption of the save file: AES-256-GCM under a key derived from the save
// password with PBKDF2-HMAC-SHA256.
//
// Layout of an encrypted file (integers little-endian):
//   offset  size  field
//        0     4  magic "LGSV"
//        4     1  format version (1)
//        5     1  key derivation: 1 = PBKDF2-HMAC-SHA256
//        6     4  derivation iterations
//       10    16  salt, random, made when the file is first written
//       26    12  nonce, random, new for every write
//       38     n  cipher text of the UTF-8 JSON document
//     38+n    16  authentication tag
// The 38 header bytes are authenticated with the text, so a changed header is
// refused like a changed body. Any other magic or version is refused.
//
// Deriving the key is deliberately slow, so it is done once per run: the key
// and salt of the last file read or written are kept and reused, and every
// write only draws a fresh nonce.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace leapgrid {

// The save file cannot be read: damaged, wrong password, unknown format.
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Cost of a new key. Files record the count they were written with, so a file
// made with a low test setting still opens under the default.
inline constexpr uint32_t kDefaultKdfIterations = 600000;
// This build never writes a higher count, so a header asking for more is
// damaged or foreign and is refused before any key is derived (a forged count
// would otherwise stall the start for seconds).
inline constexpr uint32_t kMaxKdfIterations = kDefaultKdfIterations;

class SaveCipher {
 public:
  static constexpr size_t kHeaderSize = 38;
  static constexpr size_t kTagSize = 16;

  SaveCipher() = default;
  ~SaveCipher();
  SaveCipher(const SaveCipher&) = delete;
  SaveCipher& operator=(const SaveCipher&) = delete;

  // Encrypts `plain`. Uses the kept key when it belongs to `password`;
  // otherwise makes a new salt and derives a key with `iterations`.
  std::string Encrypt(std::string_view plain, const std::string& password, uint32_t iterations);

  // Decrypts a whole file. Throws SaveFormatError naming what is wrong. On
  // success the file's key is kept for later writes.
  std::string Decrypt(std::string_view file, const std::string& password);

  // True when `bytes` start with the magic of an encrypted file.
  static bool HasEncryptedMagic(std::string_view bytes);

  // How many keys this cipher has derived (tests check "once per run").
  int derivationCount() const { return derivationCount_; }

  // Starts deriving, on a worker thread, the key the save at `file` will
  // need: its own salt and cost when it is a readable encrypted file, else a
  // fresh salt for a new file. The first cipher of the process that needs
  // exactly that key takes it instead of deriving it (waiting for the worker
  // if it is not done), so the slow derivation can run while the logo shows.
  static void PrepareKey(const std::filesystem::path& file, const std::string& password, uint32_t iterations);

 private:
  using Salt = std::array<unsigned char, 16>;
  using Key = std::array<unsigned char, 32>;

  void Derive(const std::string& password, const Salt& salt, uint32_t iterations, Key& key);
  // The prepared key for exactly these, if one was prepared; `fresh` asks for
  // the one prepared for a new file (its salt is filled in).
  static bool TakePrepared(const std::string& password, Salt& salt, uint32_t iterations, bool fresh, Key& key);
  void Forget();

  bool hasKey_ = false;
  std::string password_;
  uint32_t iterations_ = 0;
  Salt salt_{};
  Key key_{};
  int derivationCount_ = 0;
};

}  // namespace leapgrid
