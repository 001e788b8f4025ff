// Test helper: a disk for BackgroundFileWriter that holds every write until
// the test opens its gate, records what it was asked to write, and fails an
// image that reads "fail".
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/atomic_file.h"
#include "platform/store/background_file_writer.h"

namespace leapgrid::testing {

class GatedDisk {
 public:
  BackgroundFileWriter::WriteOperation Operation() {
    return [this](const std::filesystem::path& path, std::string_view bytes) {
      std::unique_lock lock(mutex_);
      started_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
      written_.push_back(path.filename().string() + "=" + std::string(bytes));
      if (bytes == "fail") throw StoreIoError("disk full");
    };
  }
  void WaitUntilAWriteStarted() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  std::vector<std::string> written() {
    std::lock_guard lock(mutex_);
    return written_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool open_ = false;
  std::vector<std::string> written_;
};

}  // namespace leapgrid::testing
