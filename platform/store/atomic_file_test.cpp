/*
 * Runs the file functions against real files, each test in a temporary folder of its own.
 * Replacement, failure and cleanup are judged by what is left on disk, often by counting folder
 * entries. The FIFO test adds a watchdog thread so that a blocking open shows up as a failure
 * instead of a hang.
 */
#include "platform/store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

// Hidden names count as well, so a forgotten temporary raises the result.
size_t EntriesIn(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
  ScopedTempFolder folder;
  auto path = folder.path() / "f.bin";
  EXPECT_FALSE(ReadWholeFile(path).has_value());
  // The length is given because the text holds a zero byte: 20 characters, the zero and 11 more
  // make 32. The next write is shorter, so leftover old bytes would show.
  WriteFileAtomically(path, std::string("first, long contents\0with a zero", 32));
  WriteFileAtomically(path, "second");
  EXPECT_EQ(ReadWholeFile(path), "second");
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(AtomicFileTest, FailedReplaceKeepsTargetAndRemovesTemporary) {
  ScopedTempFolder folder;
  // A non-empty folder in the target's place makes the final rename fail.
  auto path = folder.path() / "target";
  std::filesystem::create_directory(path);
  WriteFileAtomically(path / "inner", "kept");
  EXPECT_THROW(WriteFileAtomically(path, "new"), StoreIoError);
  EXPECT_EQ(ReadWholeFile(path / "inner"), "kept");
  // Only the target folder itself remains.
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
  // A folder can be opened for reading, but it is refused as not being a regular file.
  EXPECT_THROW(ReadWholeFile(path), StoreIoError);
}

TEST(AtomicFileTest, RefusesAFifoWithoutWaitingForAWriter) {
  ScopedTempFolder folder;
  const auto path = folder.path() / "f.bin";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // Should the read block in open, a writer appears after a while to free it,
  // and the test fails instead of hanging.
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::atomic<bool> hadToUnblock = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    // The predicate also covers a reader that finishes before this wait begins, when the
    // notification would be missed.
    if (done.wait_for(lock, std::chrono::seconds(5), [&] { return finished; })) return;
    hadToUnblock = true;
    // Opening a FIFO for both reading and writing does not wait for a peer on Linux, and it lets a
    // blocked reader's open return.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  EXPECT_THROW(ReadWholeFile(path), StoreIoError);
  {
    std::lock_guard lock(mutex);
    finished = true;
  }
  done.notify_one();
  // The thread uses locals by reference, so it must end before they go out of scope.
  watchdog.join();
  EXPECT_FALSE(hadToUnblock) << "the read waited for a writer";
}

TEST(AtomicFileTest, RemovesOnlyOldTemporariesOfItsOwnFile) {
  ScopedTempFolder folder;
  const auto path = folder.path() / "f.bin";
  WriteFileAtomically(path, "kept");
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  // Each row gives a name, whether it is backdated by an hour, and whether the cleanup with its
  // one-minute limit should remove it.
  const struct {
    const char* name;
    bool old;
    bool removed;
  } files[] = {
      {".f.bin.a1B2c3", true, true},    // left by a killed write
      {".f.bin.Zz9yY8", true, true},
      {".f.bin.q7W8e9", false, false},  // may be a write under way
      {".f.bin.toolong1", true, false},
      {".g.bin.a1B2c3", true, false},   // another file's
      {"f.bin.a1B2c3", true, false},
  };
  for (const auto& f : files) {
    WriteFileAtomically(folder.path() / f.name, "x");
    if (f.old) std::filesystem::last_write_time(folder.path() / f.name, old);
  }
  // The name fits the pattern and the age is sufficient, so only the check for a regular file
  // spares this folder.
  std::filesystem::create_directory(folder.path() / ".f.bin.dir123");
  std::filesystem::last_write_time(folder.path() / ".f.bin.dir123", old);

  EXPECT_EQ(RemoveStaleTemporaries(path, std::chrono::minutes(1)), 2);
  for (const auto& f : files) EXPECT_EQ(std::filesystem::exists(folder.path() / f.name), !f.removed) << f.name;
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / ".f.bin.dir123"));
  EXPECT_EQ(ReadWholeFile(path), "kept");
  // A missing folder counts as nothing to remove.
  EXPECT_EQ(RemoveStaleTemporaries(folder.path() / "missing" / "f.bin", std::chrono::minutes(1)), 0);
}

TEST(AtomicFileTest, MissingFolderIsAnError) {
  ScopedTempFolder folder;
  EXPECT_THROW(WriteFileAtomically(folder.path() / "no" / "f", "x"), StoreIoError);
}

}  // namespace
}  // namespace leapgrid
