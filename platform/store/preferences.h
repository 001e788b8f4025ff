// The small preferences store: integer, float and text values by key (sound
// switches, volume, a few flags), kept apart from the save file in one plain
// JSON file in the data folder.
//
// Every change is written through: the store hands the whole file to its
// writer thread (BackgroundFileWriter) and returns without waiting on the
// disk, so a slider drag costs no frame time. The newest image wins over any
// that still waits; a crash loses at most what the writer had not finished.
// A failed write is reported on the owner's thread at the next change or at
// Finish (logged once per run of failures, see lastWriteError); the value is
// kept in memory and goes to the disk with the next change. Opening a store
// first finishes what another open store over the same file still writes.
//
// A file that cannot be parsed is moved aside to "<name>.damaged" (so nothing
// is lost) and the store starts empty.
//
// One owning thread (the main thread): nothing here is guarded.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/store/background_file_writer.h"

namespace leapgrid {

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // Reads `path` if it exists. `write` defaults to WriteFileAtomically;
  // tests hand in one they control.
  explicit PreferenceStore(std::filesystem::path path, BackgroundFileWriter::WriteOperation write = {});
  // Finishes the write under way.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // The store of the persistent data folder, opened on first use.
  static PreferenceStore& Shared();

  // A value of another type than asked for gives the default, as a missing
  // key does.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Waits until every change is on disk and takes how the writes went. For
  // quitting; the destructor calls it too.
  void Finish();
  // Why the newest finished write failed; empty once one succeeded.
  const std::optional<std::string>& lastWriteError() const { return lastWriteError_; }

  const std::filesystem::path& path() const { return path_; }

 private:
  void Set(const std::string& key, nlohmann::json value);
  void Write();
  void TakeWriteOutcomes();

  std::filesystem::path path_;
  nlohmann::json values_ = nlohmann::json::object();
  BackgroundFileWriter writer_;
  std::optional<std::string> lastWriteError_;
};

}  // namespace leapgrid
