/*
 * Keeps videos as plain files in one folder, with nothing held in memory between calls. Finding,
 * adding and removing check the name before joining it to the folder, and listing applies the same
 * check to what the folder holds. Adding tests the source first, then copies it under a temporary
 * name and renames it, so a source that fails those tests never touches the folder.
 */
#include "services/stats/video_library.h"

#include <algorithm>
#include <array>
#include <fstream>

#include <fmt/format.h>

namespace leapgrid::services::stats {
namespace {

constexpr size_t kMaxNameCharacters = 64;
constexpr std::string_view kExtension = ".mp4";

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

// An MP4 file opens with its "ftyp" box.
bool LooksLikeMp4(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, 8> head{};
  // A file shorter than 8 bytes fails the read and so does not count as an MP4. The box type sits
  // in bytes 4 to 7, after the four-byte box size.
  return in.read(head.data(), head.size()) && std::string_view(head.data() + 4, 4) == "ftyp";
}

}  // namespace

bool IsVideoName(std::string_view name) {
  // The size test comes first because front() and substr() rely on it: "a.mp4" (5) passes, ".mp4"
  // (4) does not.
  return name.size() > kExtension.size() && name.size() <= kMaxNameCharacters && name.front() != '.' &&
         name.substr(name.size() - kExtension.size()) == kExtension &&
         std::all_of(name.begin(), name.end(), IsNameCharacter);
}

std::optional<std::filesystem::path> VideoLibrary::Find(std::string_view name) const {
  if (!IsVideoName(name)) return std::nullopt;
  std::filesystem::path file = folder_ / std::string(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

std::vector<VideoLibrary::Entry> VideoLibrary::List() const {
  std::vector<Entry> entries;
  std::error_code error;
  // With the error code, a folder that is missing or cannot be opened gives an empty list instead
  // of an exception.
  for (const auto& item : std::filesystem::directory_iterator(folder_, error)) {
    const std::string name = item.path().filename().string();
    std::error_code sizeError;
    if (!IsVideoName(name) || !item.is_regular_file(sizeError)) continue;
    entries.push_back({name, item.file_size(sizeError)});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

void VideoLibrary::Add(const std::filesystem::path& file, const std::string& name) const {
  if (!IsVideoName(name)) {
    throw VideoLibraryError(fmt::format(
        "\"{}\" cannot name a video: use 1 to {} of A-Z a-z 0-9 . _ -, not starting with a dot, ending in .mp4",
        name, kMaxNameCharacters));
  }
  std::error_code error;
  const uintmax_t bytes = std::filesystem::file_size(file, error);
  if (error || !std::filesystem::is_regular_file(file)) throw VideoLibraryError(file.string() + " cannot be read");
  if (bytes > kMaxVideoBytes) {
    throw VideoLibraryError(fmt::format("{} is larger than {} MiB", file.string(), kMaxVideoBytes / (1024 * 1024)));
  }
  if (!LooksLikeMp4(file)) throw VideoLibraryError(file.string() + " is not an MP4 video");
  // The call returns false for a folder that already exists, so success is judged by the error
  // code alone.
  std::filesystem::create_directories(folder_, error);
  if (error) throw VideoLibraryError(fmt::format("{} cannot be made: {}", folder_.string(), error.message()));
  // Copied beside its place and renamed over it: a reader never sees half a file.
  const std::filesystem::path partial = folder_ / ("." + name + ".part");
  // The leading dot and the ".part" ending both fail IsVideoName, so a leftover copy is neither
  // listed nor found, and the next Add of that name overwrites it.
  std::filesystem::copy_file(file, partial, std::filesystem::copy_options::overwrite_existing, error);
  if (!error) std::filesystem::rename(partial, folder_ / name, error);
  if (error) {
    // A second error code, so that the clean-up does not replace the reason reported below.
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    throw VideoLibraryError(fmt::format("{} cannot be stored in {}: {}", file.string(), folder_.string(),
                                        error.message()));
  }
}

bool VideoLibrary::Remove(std::string_view name) const {
  if (!IsVideoName(name)) return false;
  std::error_code error;
  return std::filesystem::remove(folder_ / std::string(name), error);
}

}  // namespace leapgrid::services::stats
