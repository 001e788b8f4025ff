/*
 * Turns save text into an authenticated file image and back, using AES-256-GCM with a key
 * stretched from a password by PBKDF2-SHA256. The image is a header, the ciphertext and a tag; the
 * header holds the salt, iteration count and nonce needed to read it again. Stretching is slow on
 * purpose, so Encrypt and Decrypt try the key kept in the object, then one derived ahead by
 * PrepareKey, and only then derive. The prepared key sits in one slot shared by the whole process
 * under a mutex; the object's own key has no lock.
 */
#include "platform/store/save_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

namespace leapgrid {
namespace {

constexpr char kMagic[4] = {'L', 'G', 'S', 'V'};
constexpr unsigned char kFormatVersion = 1;
constexpr unsigned char kKdfPbkdf2Sha256 = 1;
// The header packs the magic (4 bytes), version (1), key derivation id (1) and iteration count
// (4), so the salt starts at 10. Its 16 bytes put the nonce at 26. Changing an offset makes
// existing files unreadable.
constexpr size_t kSaltOffset = 10;
constexpr size_t kNonceOffset = 26;
constexpr size_t kNonceSize = 12;

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

Context NewContext() {
  Context ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw std::runtime_error("out of memory for the save cipher");
  return ctx;
}

// Writes the lowest byte first whatever the machine's byte order: 1000 becomes E8 03 00 00.
// GetUint32 is the inverse.
void PutUint32(unsigned char* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetUint32(const unsigned char* in) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(in[i]) << (8 * i);
  return value;
}

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// A key derived ahead of its first use (SaveCipher::PrepareKey).
struct PreparedKey {
  std::string password;
  std::array<unsigned char, 16> salt{};
  uint32_t iterations = 0;
  bool fresh = false;  // made for a file that did not exist yet
  std::array<unsigned char, 32> key{};
  bool ok = false;
};

std::mutex& PreparedMutex() {
  static std::mutex mutex;
  return mutex;
}

// At most one prepared key is pending; PreparedMutex must be held while this slot is used.
std::optional<std::future<PreparedKey>>& Prepared() {
  static std::optional<std::future<PreparedKey>> prepared;
  return prepared;
}

}  // namespace

// Starts the derivation on another thread and returns. An existing file supplies the salt and
// iteration count from its header, since only those give the key that opens it; with no file, a
// new salt is drawn for the first save. A result that could not be made has ok false, and
// TakePrepared then refuses it.
void SaveCipher::PrepareKey(const std::filesystem::path& file, const std::string& password, uint32_t iterations) {
  std::lock_guard lock(PreparedMutex());
  // Assigning over a pending future waits for its task, because a future from std::async blocks
  // when it is destroyed.
  Prepared() = std::async(std::launch::async, [file, password, iterations] {
    PreparedKey prepared;
    prepared.password = password;
    prepared.iterations = iterations;
    std::error_code error;
    std::string header(kHeaderSize, '\0');
    bool readHeader = false;
    if (std::filesystem::is_regular_file(file, error)) {
      std::ifstream in(file, std::ios::binary);
      readHeader = in.read(header.data(), static_cast<std::streamsize>(header.size())) && HasEncryptedMagic(header) &&
                   static_cast<unsigned char>(header[4]) == kFormatVersion &&
                   static_cast<unsigned char>(header[5]) == kKdfPbkdf2Sha256;
      if (!readHeader) return prepared;  // damaged or plain: the load reports it, nothing to prepare
      // The count in the file replaces the one passed in.
      prepared.iterations = GetUint32(reinterpret_cast<const unsigned char*>(header.data()) + 6);
      std::memcpy(prepared.salt.data(), header.data() + kSaltOffset, prepared.salt.size());
    } else {
      if (RAND_bytes(prepared.salt.data(), static_cast<int>(prepared.salt.size())) != 1) return prepared;
      prepared.fresh = true;
    }
    // Checked before the derivation so that a damaged count cannot keep the thread busy for long.
    if (prepared.iterations == 0 || prepared.iterations > kMaxKdfIterations) return prepared;
    prepared.ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), prepared.salt.data(),
                                    static_cast<int>(prepared.salt.size()), static_cast<int>(prepared.iterations),
                                    EVP_sha256(), static_cast<int>(prepared.key.size()), prepared.key.data()) == 1;
    return prepared;
  });
}

// Hands over the prepared key if it fits, waiting for it when the derivation still runs. The slot
// is emptied even on a mismatch, so a prepared key gets one chance. For a fresh key, salt is an
// output: the caller must store the salt the key was made with. Otherwise it is an input that has
// to match.
bool SaveCipher::TakePrepared(const std::string& password, Salt& salt, uint32_t iterations, bool fresh, Key& key) {
  std::lock_guard lock(PreparedMutex());
  std::optional<std::future<PreparedKey>>& pending = Prepared();
  if (!pending) return false;
  PreparedKey prepared = pending->get();
  // A future can be read only once, so the slot is cleared right after get.
  pending.reset();
  const bool matches = prepared.ok && prepared.password == password && prepared.iterations == iterations &&
                       prepared.fresh == fresh && (fresh || prepared.salt == salt);
  if (matches) {
    salt = prepared.salt;
    key = prepared.key;
  }
  // OPENSSL_cleanse is used since the compiler may drop a plain memset on memory that is about to
  // be freed.
  OPENSSL_cleanse(prepared.key.data(), prepared.key.size());
  if (!prepared.password.empty()) OPENSSL_cleanse(prepared.password.data(), prepared.password.size());
  return matches;
}

SaveCipher::~SaveCipher() { Forget(); }

void SaveCipher::Forget() {
  OPENSSL_cleanse(key_.data(), key_.size());
  if (!password_.empty()) OPENSSL_cleanse(password_.data(), password_.size());
  // Cleared after the wipe: clear alone would leave the characters in the buffer.
  password_.clear();
  hasKey_ = false;
}

bool SaveCipher::HasEncryptedMagic(std::string_view bytes) {
  return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

// Rejects a count of zero or above the limit before any work, as it may come straight from a file.
// The INT_MAX test protects the cast to the int that OpenSSL takes. The counter covers derivations
// made here, not those of PrepareKey.
void SaveCipher::Derive(const std::string& password, const Salt& salt, uint32_t iterations, Key& key) {
  if (iterations == 0 || iterations > kMaxKdfIterations || iterations > static_cast<uint32_t>(INT_MAX)) {
    throw SaveFormatError("save file key cost out of range");
  }
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                        static_cast<int>(key.size()), key.data()) != 1) {
    throw std::runtime_error("save key derivation failed");
  }
  ++derivationCount_;
}

std::string SaveCipher::Encrypt(std::string_view plain, const std::string& password, uint32_t iterations) {
  // OpenSSL takes lengths as int; leaving room for header and tag also keeps the whole image
  // within the size Decrypt accepts.
  if (plain.size() > static_cast<size_t>(INT_MAX) - kHeaderSize - kTagSize) {
    throw std::runtime_error("save data too large to encrypt");
  }
  // While the password stays the same, the salt, key and iteration count are kept, and the
  // iterations argument has no effect. The header gets iterations_, the count the key was really
  // made with.
  if (!hasKey_ || password_ != password) {
    // The old key goes first, so an exception below leaves the object without a key rather than
    // with a mixed state.
    Forget();
    Salt salt{};
    Key key{};
    if (!TakePrepared(password, salt, iterations, true, key)) {
      if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) throw std::runtime_error("no random salt");
      Derive(password, salt, iterations, key);
    }
    salt_ = salt;
    key_ = key;
    OPENSSL_cleanse(key.data(), key.size());
    iterations_ = iterations;
    password_ = password;
    hasKey_ = true;
  }

  std::string out(kHeaderSize + plain.size() + kTagSize, '\0');
  unsigned char* header = Bytes(out);
  std::memcpy(header, kMagic, sizeof kMagic);
  header[4] = kFormatVersion;
  header[5] = kKdfPbkdf2Sha256;
  PutUint32(header + 6, iterations_);
  std::memcpy(header + kSaltOffset, salt_.data(), salt_.size());
  // A new nonce for each call is essential because the key is reused: repeating a nonce under one
  // GCM key breaks both secrecy and authentication.
  if (RAND_bytes(header + kNonceOffset, static_cast<int>(kNonceSize)) != 1) throw std::runtime_error("no random nonce");

  Context ctx = NewContext();
  int length = 0;
  unsigned char* body = header + kHeaderSize;
  // The update with a null output feeds the header in as authenticated data. It stays readable,
  // but a change to its salt, count or nonce makes the tag fail. The header must therefore be
  // complete before this point.
  bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key_.data(), header + kNonceOffset) == 1 &&
            EVP_EncryptUpdate(ctx.get(), nullptr, &length, header, static_cast<int>(kHeaderSize)) == 1 &&
            EVP_EncryptUpdate(ctx.get(), body, &length, Bytes(plain), static_cast<int>(plain.size())) == 1;
  int tail = 0;
  // The tag exists only after the final step; it goes directly behind the ciphertext, which is as
  // long as the plain text in GCM.
  ok = ok && EVP_EncryptFinal_ex(ctx.get(), body + length, &tail) == 1 &&
       EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                           body + plain.size()) == 1;
  if (!ok) throw std::runtime_error("save encryption failed");
  return out;
}

std::string SaveCipher::Decrypt(std::string_view file, const std::string& password) {
  if (!HasEncryptedMagic(file)) throw SaveFormatError("not an encrypted save file");
  // Must precede the header reads and the textSize subtraction, which would wrap around for a
  // shorter file. A file of exactly header plus tag is accepted and holds empty text.
  if (file.size() < kHeaderSize + kTagSize) throw SaveFormatError("encrypted save file is truncated");
  if (file.size() > static_cast<size_t>(INT_MAX)) throw SaveFormatError("save file too large");
  const unsigned char* header = Bytes(file);
  if (header[4] != kFormatVersion) {
    throw SaveFormatError("unsupported save file version " + std::to_string(header[4]));
  }
  if (header[5] != kKdfPbkdf2Sha256) throw SaveFormatError("unsupported save file key derivation");

  uint32_t iterations = GetUint32(header + 6);
  Salt salt{};
  std::memcpy(salt.data(), header + kSaltOffset, salt.size());
  Key key{};
  // All four must agree: the same password with another salt or count gives a different key.
  bool reuse = hasKey_ && password_ == password && iterations_ == iterations && salt_ == salt;
  if (reuse) {
    // Works on a copy, so the wipes below leave the kept key alone.
    key = key_;
  } else if (!TakePrepared(password, salt, iterations, false, key)) {
    Derive(password, salt, iterations, key);
  }

  size_t textSize = file.size() - kHeaderSize - kTagSize;
  std::string plain(textSize, '\0');
  Context ctx = NewContext();
  int length = 0;
  // GCM wants a writable tag buffer.
  std::array<unsigned char, kTagSize> tag{};
  std::memcpy(tag.data(), header + kHeaderSize + textSize, kTagSize);
  bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), header + kNonceOffset) == 1 &&
            EVP_DecryptUpdate(ctx.get(), nullptr, &length, header, static_cast<int>(kHeaderSize)) == 1 &&
            EVP_DecryptUpdate(ctx.get(), Bytes(plain), &length, header + kHeaderSize,
                              static_cast<int>(textSize)) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1;
  int tail = 0;
  // Final fails when the tag does not match: changed bytes or another password.
  ok = ok && EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + length, &tail) == 1;
  // GCM hands out decrypted bytes before the tag is checked, so on failure the unverified text is
  // wiped and not returned. The key kept from earlier calls is untouched.
  if (!ok) {
    OPENSSL_cleanse(key.data(), key.size());
    if (!plain.empty()) OPENSSL_cleanse(plain.data(), plain.size());
    throw SaveFormatError("save file is damaged or was written under another password");
  }
  // A new key is kept only after the tag has proved it right. The next Encrypt with this password
  // then reuses it together with the file's salt and count, without another derivation.
  if (!reuse) {
    Forget();
    password_ = password;
    iterations_ = iterations;
    salt_ = salt;
    key_ = key;
    hasKey_ = true;
  }
  OPENSSL_cleanse(key.data(), key.size());
  return plain;
}

}  // namespace leapgrid
