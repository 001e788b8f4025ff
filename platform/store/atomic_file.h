// Whole-file reads and crash-safe whole-file writes.
//
// A write goes to a new temporary file in the same folder, is flushed to the
// disk, renamed over the target and the folder entry is flushed too, so after a
// crash or power loss the target holds either the old or the new bytes, never
// a mix. A failed write leaves the target as it was.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace leapgrid {

class StoreIoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws StoreIoError; the temporary file is removed on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Renames `from` over `to` (same file system) and flushes the folder entry.
// Throws StoreIoError; on failure both files stay as they were.
void MoveFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the temporary files that writes of `path` left behind when the
// process died before the rename, if they were last written at least
// `minimumAge` ago (younger ones may belong to a write still under way in
// another process). Returns how many went; errors are ignored.
int RemoveStaleTemporaries(const std::filesystem::path& path, std::chrono::seconds minimumAge);

// Every byte of the file, or nullopt when it does not exist. Throws StoreIoError
// when it exists but cannot be read or is not a regular file (a folder, a FIFO,
// a device), without blocking.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace leapgrid
