/*
 * Reads and replaces whole files with POSIX calls, turning failures into StoreIoError.
 * WriteFileAtomically depends on its order: write all bytes, flush, close, rename, then flush the
 * folder. TemporaryPrefix is shared by the writer and RemoveStaleTemporaries, so the cleanup
 * recognises the names the writer makes.
 */
#include "platform/store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace leapgrid {
namespace {

// Reads errno, so call it straight after the call that failed.
std::string Describe(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Closes on scope exit unless released.
class FileDescriptor {
 public:
  // Takes ownership of fd; a negative one from a failed open is allowed and is not closed.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now so that an error of close itself is seen.
  bool Close() {
    int fd = fd_;
    // Cleared before closing so the destructor cannot close the same number again, when it may
    // already belong to another file.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// write may take only part of the data: if 4 of 10 bytes go out, the next round offers the other
// 6. A call interrupted by a signal is repeated.
void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw StoreIoError(Describe("cannot write", path));
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// A rename changes the folder, so the folder itself has to be flushed for the new entry to survive
// a power loss.
void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) throw StoreIoError(Describe("cannot open folder", folder));
  if (::fsync(dir.get()) != 0) throw StoreIoError(Describe("cannot flush folder", folder));
}

// Temporary files of `path` are this prefix and six random characters.
std::string TemporaryPrefix(const std::filesystem::path& path) { return "." + path.filename().string() + "."; }
// Must match the six X's that mkostemp fills in.
constexpr size_t kTemporarySuffixLength = 6;

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path folder = path.parent_path();
  // A bare file name has no parent path and means the working folder.
  if (folder.empty()) folder = ".";
  // Hidden, unique name in the same folder so rename stays on one file system.
  std::string pattern = (folder / (TemporaryPrefix(path) + "XXXXXX")).string();
  // mkostemp writes the chosen name into its argument, so it needs a writable buffer ending in a
  // zero byte.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
  if (file.get() < 0) throw StoreIoError(Describe("cannot create a temporary file beside", path));
  std::filesystem::path temporary(name.data());
  try {
    WriteAll(file.get(), bytes, temporary);
    // Without this flush before the rename, a crash could leave the target's name on data that
    // never reached the disk.
    if (::fsync(file.get()) != 0) throw StoreIoError(Describe("cannot flush", temporary));
    if (!file.Close()) throw StoreIoError(Describe("cannot close", temporary));
    if (::rename(temporary.c_str(), path.c_str()) != 0) throw StoreIoError(Describe("cannot replace", path));
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // Stands outside the try because the temporary name is gone once the rename has succeeded.
  SyncFolder(folder);
}

void MoveFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throw StoreIoError(Describe("cannot move " + from.string() + " to", to));
  std::filesystem::path folder = to.parent_path();
  SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
}

int RemoveStaleTemporaries(const std::filesystem::path& path, std::chrono::seconds minimumAge) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const std::string prefix = TemporaryPrefix(path);
  const auto now = std::filesystem::file_time_type::clock::now();
  int removed = 0;
  std::error_code error;
  // The error_code forms do not throw on a missing or unreadable folder; the loop just ends.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // For "f.bin" the prefix ".f.bin." has 7 characters, so only names of 13 can match.
    if (name.size() != prefix.size() + kTemporarySuffixLength || !name.starts_with(prefix)) continue;
    std::error_code ignored;
    if (!it->is_regular_file(ignored)) continue;
    const auto written = it->last_write_time(ignored);
    // A file whose age cannot be read is kept.
    if (ignored || now - written < minimumAge) continue;
    // remove returns false if the file has already gone, so only files deleted here are counted.
    if (std::filesystem::remove(it->path(), ignored)) ++removed;
  }
  return removed;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  // Non-blocking so that opening a FIFO cannot wait for a writer; it is then
  // refused below like any other file that is not a regular one.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw StoreIoError(Describe("cannot open", path));
  }
  struct stat info {};
  // Inspects the open descriptor rather than the path, so the check and the read concern the same
  // file.
  if (::fstat(file.get(), &info) != 0) throw StoreIoError(Describe("cannot inspect", path));
  if (!S_ISREG(info.st_mode)) throw StoreIoError("not a regular file: " + path.string());
  std::string bytes;
  // The size only saves reallocations; the loop reads until end of file, even if the length has
  // changed since.
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  while (true) {
    ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw StoreIoError(Describe("cannot read", path));
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

}  // namespace leapgrid
