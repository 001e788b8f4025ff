// Whole-file writes on a worker thread, so the thread that hands them over
// never waits on the disk.
//
// Submit takes a finished image of a file; the worker writes it with
// WriteFileAtomically (temporary file, fsync, rename, folder fsync), so a
// crash at any moment leaves the old or the new bytes, never a mix. An image
// handed over while an older one of the same file still waits replaces it:
// only the newest state of a file is worth the disk's time. The outcome of
// each write is kept for the owner to take on its own thread (TakeOutcomes).
//
// Finish waits until every image handed over is on disk and stops the worker;
// the next Submit starts it again. Call it before quitting, before reading the
// file back, and before fork() (a child has no copy of the worker).
//
// Submit, Busy, TakeOutcomes and Finish are meant for one owning thread.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace leapgrid {

class BackgroundFileWriter {
 public:
  // Writes `bytes` as the whole file at `path`; throws on failure.
  using WriteOperation = std::function<void(const std::filesystem::path& path, std::string_view bytes)>;

  struct Outcome {
    std::filesystem::path path;
    // Empty when the write succeeded, else why it failed.
    std::optional<std::string> error;
  };

  // `write` defaults to WriteFileAtomically; tests hand in one they control.
  explicit BackgroundFileWriter(WriteOperation write = {});
  // Finishes every write handed over.
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  void Submit(std::filesystem::path path, std::string bytes);
  // True while an image waits or is being written.
  bool Busy() const;
  // The outcomes of the writes finished since the last call, oldest first.
  std::vector<Outcome> TakeOutcomes();
  void Finish();

 private:
  struct Job {
    std::filesystem::path path;
    std::string bytes;
  };

  void Run();

  WriteOperation write_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Job> waiting_;
  std::vector<Outcome> finished_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace leapgrid
