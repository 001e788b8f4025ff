// The small preferences store: integer, float and text values by key (sound
// switches, volume, a few flags), kept apart from the save file in one plain
// JSON file in the data folder.
//
// Every change is written through at once, atomically. A file that cannot be
// parsed is moved aside to "<name>.damaged" (so nothing is lost) and the store
// starts empty.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace leapgrid {

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // Reads `path` if it exists.
  explicit PreferenceStore(std::filesystem::path path);

  // The store of the persistent data folder, opened on first use.
  static PreferenceStore& Shared();

  // A value of another type than asked for gives the default, as a missing
  // key does.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  // Throw StoreIoError when the file cannot be written; the value is kept in
  // memory either way.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  const std::filesystem::path& path() const { return path_; }

 private:
  void Set(const std::string& key, nlohmann::json value);
  void Write() const;

  std::filesystem::path path_;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace leapgrid
