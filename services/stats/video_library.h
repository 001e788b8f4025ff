// The tutorial videos the statistics server hands out: MP4 files in one
// folder (the data folder's "videos"), each known by its file name, which is
// also the last part of the address the game downloads it from.
//
// Names are checked before any path is made of them: 1 to 64 of A-Z a-z 0-9
// "." "_" "-", not starting with ".", ending in ".mp4". No name can reach
// outside the folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace leapgrid::services::stats {

inline constexpr uintmax_t kMaxVideoBytes = 64 * 1024 * 1024;

class VideoLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool IsVideoName(std::string_view name);

class VideoLibrary {
 public:
  struct Entry {
    std::string name;
    uintmax_t bytes = 0;
  };

  explicit VideoLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const { return folder_; }

  // The file of a video; nullopt for a bad name or one the folder lacks.
  std::optional<std::filesystem::path> Find(std::string_view name) const;
  // Every video, by name. Files with other names are not videos of ours.
  std::vector<Entry> List() const;
  // Copies `file` in as `name`, replacing a video of that name only once the
  // copy is whole. Throws VideoLibraryError for a bad name, a file that cannot
  // be read, is larger than kMaxVideoBytes or is not an MP4 file.
  void Add(const std::filesystem::path& file, const std::string& name) const;
  // False when there was no such video.
  bool Remove(std::string_view name) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace leapgrid::services::stats
