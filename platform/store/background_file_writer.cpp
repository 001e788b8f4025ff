/*
 * Queues file images under a mutex and writes them one at a time on a worker thread. Submit fills
 * waiting_, Run takes from its front and adds to finished_, and TakeOutcomes empties that. wake_
 * tells the worker of work or of stopping; idle_ tells Finish that the queue has drained.
 */
#include "platform/store/background_file_writer.h"

#include <exception>
#include <utility>

#include "platform/store/atomic_file.h"

namespace leapgrid {

BackgroundFileWriter::BackgroundFileWriter(WriteOperation write)
    : write_(write ? std::move(write) : WriteOperation(&WriteFileAtomically)) {}

BackgroundFileWriter::~BackgroundFileWriter() { Finish(); }

void BackgroundFileWriter::Submit(std::filesystem::path path, std::string bytes) {
  {
    std::lock_guard lock(mutex_);
    bool replaced = false;
    for (Job& job : waiting_) {
      if (job.path != path) continue;
      // The newer image keeps the older one's place in the queue. A job already being written has
      // left waiting_, so its successor is queued as a new entry.
      job.bytes = std::move(bytes);
      replaced = true;
      break;
    }
    if (!replaced) waiting_.push_back({std::move(path), std::move(bytes)});
  }
  if (!worker_.joinable()) {
    // Finish leaves this set, and a new worker would otherwise stop once its queue was empty.
    stopping_ = false;
    worker_ = std::thread(&BackgroundFileWriter::Run, this);
  } else {
    wake_.notify_one();
  }
}

bool BackgroundFileWriter::Busy() const {
  std::lock_guard lock(mutex_);
  return writing_ || !waiting_.empty();
}

std::vector<BackgroundFileWriter::Outcome> BackgroundFileWriter::TakeOutcomes() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void BackgroundFileWriter::Finish() {
  if (!worker_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ && waiting_.empty(); });
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void BackgroundFileWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and nothing left
    Job job = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    writing_ = true;
    // Unlocked during the write, so Submit and Busy need not wait for the disk.
    lock.unlock();
    Outcome outcome{job.path, std::nullopt};
    try {
      write_(job.path, job.bytes);
    } catch (const std::exception& error) {
      outcome.error = error.what();
    }
    lock.lock();
    writing_ = false;
    finished_.push_back(std::move(outcome));
    if (waiting_.empty()) idle_.notify_all();
  }
}

}  // namespace leapgrid
