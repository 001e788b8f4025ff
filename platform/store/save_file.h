// The save-file serializer: a key-value store over one file, kept in memory.
//
// Saving a key changes only the memory copy; StoreToDisk writes the whole
// copy to the file at once (atomically), encrypted unless the settings say
// plain. The document is one JSON object whose members are the keys, in the
// order they were first saved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/store/save_cipher.h"

namespace leapgrid {

struct SaveSettings {
  std::filesystem::path path;
  // Off only for the plain dump: the file is then readable JSON text.
  bool encrypt = true;
  // Never logged or shown.
  std::string password;
  // Cost of deriving a key for a new file; tests lower it.
  uint32_t kdfIterations = kDefaultKdfIterations;
};

class SaveFile {
 public:
  using Document = nlohmann::ordered_json;

  SaveFile() = default;
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Replaces the memory copy with the file on disk; with no file the copy
  // starts empty. Throws SaveFormatError when the file cannot be decrypted or
  // parsed (the memory copy is then left as it was) and StoreIoError when it
  // cannot be read.
  void LoadFromDisk(const SaveSettings& settings);

  // Writes the memory copy to the file. Throws StoreIoError; the file on disk
  // then keeps its previous contents.
  void StoreToDisk(const SaveSettings& settings);

  // The bytes StoreToDisk would write.
  std::string Serialize(const SaveSettings& settings);

  void Save(const std::string& key, nlohmann::ordered_json value);
  bool HasKey(const std::string& key) const;
  // The stored value, or nullptr when the key is absent.
  const nlohmann::ordered_json* Find(const std::string& key) const;
  // Throws away the memory copy (the file stays).
  void Clear();

  const Document& document() const { return document_; }
  const SaveCipher& cipher() const { return cipher_; }

 private:
  Document document_ = Document::object();
  // The compact JSON text of each key ("\"key\":value"), kept until the key
  // is saved again.
  std::unordered_map<std::string, std::string> dumped_;
  SaveCipher cipher_;
};

// Parses a plain-text save document; throws SaveFormatError, also for one that
// nests deeper than any record does (kMaxJsonDepth).
SaveFile::Document ParseSaveDocument(std::string_view text);

}  // namespace leapgrid
