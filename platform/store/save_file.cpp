/*
 * Holds the save document in memory as ordered JSON and moves it to and from disk as a whole.
 * Loading runs from bytes through optional decryption to parsing; storing runs from text through
 * optional encryption to an atomic write. The cached text of each key must match the document, so
 * Save drops one entry while LoadFromDisk and Clear drop them all.
 */
#include "platform/store/save_file.h"

#include <utility>

#include "platform/base/json_text.h"
#include "platform/store/atomic_file.h"

namespace leapgrid {

SaveFile::Document ParseSaveDocument(std::string_view text) {
  SaveFile::Document document;
  try {
    document = ParseJsonText<SaveFile::Document>(text, "save file");
  } catch (const JsonTextError& error) {
    // Turned into SaveFormatError so that callers handle bad JSON like a failed decryption.
    throw SaveFormatError(error.what());
  }
  if (!document.is_object()) throw SaveFormatError("save file does not hold an object of keys");
  return document;
}

void SaveFile::LoadFromDisk(const SaveSettings& settings) {
  std::optional<std::string> bytes = ReadWholeFile(settings.path);
  if (!bytes) {
    document_ = Document::object();
    dumped_.clear();
    return;
  }
  if (settings.encrypt) {
    // Decrypting and parsing finish before the assignment, so a throw leaves both document_ and
    // its cached texts untouched.
    document_ = ParseSaveDocument(cipher_.Decrypt(*bytes, settings.password));
  } else {
    if (SaveCipher::HasEncryptedMagic(*bytes)) throw SaveFormatError("save file is encrypted, not plain text");
    document_ = ParseSaveDocument(*bytes);
  }
  dumped_.clear();
}

std::string SaveFile::Serialize(const SaveSettings& settings) {
  // Replacing bad UTF-8 keeps one odd text from blocking every later write.
  constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;
  if (!settings.encrypt) return document_.dump(2, ' ', false, kReplace) + "\n";
  // The compact text is put together from each key's text, made again only
  // for keys saved since the last time: a flush usually changes one or two
  // records of many.
  std::string text = "{";
  for (const auto& [key, value] : document_.items()) {
    std::string& dumped = dumped_[key];
    // Empty can stand for "not made yet", because a finished text holds at least the quotes and
    // the colon.
    if (dumped.empty()) {
      dumped = Document(key).dump(-1, ' ', false, kReplace) + ":" + value.dump(-1, ' ', false, kReplace);
    }
    // Beyond the opening brace something was already added, so a comma is due; the first key gets
    // none.
    if (text.size() > 1) text += ',';
    text += dumped;
  }
  text += '}';
  return cipher_.Encrypt(text, settings.password, settings.kdfIterations);
}

void SaveFile::StoreToDisk(const SaveSettings& settings) { WriteFileAtomically(settings.path, Serialize(settings)); }

void SaveFile::Save(const std::string& key, nlohmann::ordered_json value) {
  document_[key] = std::move(value);
  dumped_.erase(key);
}

bool SaveFile::HasKey(const std::string& key) const { return document_.contains(key); }

const nlohmann::ordered_json* SaveFile::Find(const std::string& key) const {
  auto it = document_.find(key);
  return it == document_.end() ? nullptr : &*it;
}

void SaveFile::Clear() {
  document_ = Document::object();
  dumped_.clear();
}

}  // namespace leapgrid
