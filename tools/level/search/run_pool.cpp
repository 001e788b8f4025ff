/*
 * Plays tap lists through RunLevel and reduces each result to a RunSummary, either in a plain loop
 * or in forked workers. Both pools go through RunOnce, so a list is simulated the same way in
 * either. In the forked pool a list travels down one pipe as a count and its values, and the
 * summary returns up a second pipe field by field. WorkerLoop's writes and ReadSummary's reads
 * must therefore keep the same order and types. A worker holds at most one list at a time, and
 * answers are stored by list index, so finishing order does not matter.
 */
#include "tools/level/search/run_pool.h"

#include "tools/level/search/goal_field.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace leapgrid::level_search {

RunSummary RunOnce(const RunSetup& setup, const TapList& taps) {
  LevelRunOptions options;
  options.taps = taps;
  options.maxSteps = setup.maxSteps;
  // The goalDistance lambda refers to this local, so it must stay alive until RunLevel returns.
  const GoalField field(setup.level.mapTileDatas);
  options.goalDistance = [&field](Vector2 at, int32_t keysLeft) { return field.Distance(at, keysLeft); };
  options.stallSteps = setup.stallSteps;
  const LevelRunResult result = RunLevel(setup.level, options);
  // Filled by position: the order must match the fields of RunSummary.
  return {result.outcome, result.steps, result.finalHash, result.closest, result.ticks};
}

std::vector<RunSummary> InlineRunPool::RunAll(const std::vector<TapList>& tapLists) {
  std::vector<RunSummary> out;
  out.reserve(tapLists.size());
  for (const TapList& taps : tapLists) out.push_back(RunOnce(setup_, taps));
  return out;
}

namespace {

// The messages are raw values in this machine's layout: both ends are the
// same program.
class Pipe {
 public:
  explicit Pipe(int fd) : fd_(fd) {}

  template <typename T>
  void Put(const T& value) {
    Write(&value, sizeof value);
  }
  void PutList(const std::vector<int32_t>& list) {
    // The count goes first so that GetList knows how much to read: {35, 120} travels as 2, 35,
    // 120, which is 12 bytes.
    Put(static_cast<int32_t>(list.size()));
    if (!list.empty()) Write(list.data(), list.size() * sizeof(int32_t));
  }
  // False at the end of the stream before the first byte.
  template <typename T>
  bool Get(T& value) {
    return Read(&value, sizeof value);
  }
  bool GetList(std::vector<int32_t>& list) {
    int32_t size = 0;
    // A negative count is refused before the cast to size_t would turn it into a huge size.
    if (!Get(size) || size < 0) return false;
    list.resize(static_cast<size_t>(size));
    return size == 0 || Read(list.data(), list.size() * sizeof(int32_t));
  }

 private:
  void Write(const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
      // A pipe may take fewer bytes than offered, so the loop moves on by what was written.
      const ssize_t n = ::write(fd_, at, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error(std::string("solve worker pipe: ") + std::strerror(errno));
      at += n;
      size -= static_cast<size_t>(n);
    }
  }
  bool Read(void* data, size_t size) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
      const ssize_t n = ::read(fd_, at, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      at += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  int fd_;
};

// Serves lists until the parent closes the request pipe, which makes GetList return false. An
// exception ends the process instead, and the parent then finds the answer pipe at its end.
[[noreturn]] void WorkerLoop(const RunSetup& setup, int in, int out) {
  Pipe requests(in);
  Pipe answers(out);
  TapList taps;
  try {
    while (requests.GetList(taps)) {
      const RunSummary summary = RunOnce(setup, taps);
      answers.Put(static_cast<int32_t>(summary.outcome));
      answers.Put(summary.steps);
      answers.Put(summary.finalHash);
      answers.Put(summary.closest);
      answers.PutList(summary.ticks);
    }
  } catch (...) {
    ::_exit(1);
  }
  // No destructors or exit handlers: they belong to the parent process.
  ::_exit(0);
}

RunSummary ReadSummary(Pipe& pipe) {
  RunSummary summary;
  int32_t outcome = 0;
  if (!pipe.Get(outcome) || !pipe.Get(summary.steps) || !pipe.Get(summary.finalHash) || !pipe.Get(summary.closest) ||
      !pipe.GetList(summary.ticks)) {
    throw std::runtime_error("a solve worker stopped before answering");
  }
  summary.outcome = static_cast<RunOutcome>(outcome);
  return summary;
}

}  // namespace

ForkedRunPool::ForkedRunPool(const RunSetup& setup, int32_t workers) {
  // A worker that died must surface as an error on its pipe, not end this process.
  ::signal(SIGPIPE, SIG_IGN);
  for (int32_t i = 0; i < std::max(1, workers); ++i) {
    int down[2];
    int up[2];
    if (::pipe(down) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    if (::pipe(up) != 0) {
      ::close(down[0]);
      ::close(down[1]);
      throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      for (int fd : {down[0], down[1], up[0], up[1]}) ::close(fd);
      throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    // Fork also copies the pipe ends of earlier workers. A request end left open here would keep
    // such a worker from seeing its stream end when the pool closes.
    if (pid == 0) {
      // The child keeps only its own two ends.
      for (const Worker& other : workers_) {
        ::close(other.toWorker);
        ::close(other.fromWorker);
      }
      ::close(down[1]);
      ::close(up[0]);
      WorkerLoop(setup, down[0], up[1]);
    }
    ::close(down[0]);
    ::close(up[1]);
    // With the parent's copies of the child's ends closed, a dead worker shows as the end of the
    // stream on up[0], not as a read that blocks.
    workers_.push_back({pid, down[1], up[0]});
  }
}

ForkedRunPool::~ForkedRunPool() {
  // Closing comes before waiting: a worker leaves its loop only once its request pipe has ended,
  // so waiting first would hang.
  for (const Worker& worker : workers_) {
    ::close(worker.toWorker);
    ::close(worker.fromWorker);
  }
  for (const Worker& worker : workers_) {
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

std::vector<RunSummary> ForkedRunPool::RunAll(const std::vector<TapList>& tapLists) {
  std::vector<RunSummary> out(tapLists.size());
  // Which list each worker plays, or -1 when it is idle.
  std::vector<ptrdiff_t> playing(workers_.size(), -1);
  size_t next = 0;
  size_t done = 0;
  // Called only for an idle worker. With 2 workers and 5 lists, lists 0 and 1 go out first, and
  // whichever worker answers first gets list 2.
  auto give = [&](size_t w) {
    if (next >= tapLists.size()) return;
    Pipe(workers_[w].toWorker).PutList(tapLists[next]);
    playing[w] = static_cast<ptrdiff_t>(next++);
  };
  for (size_t w = 0; w < workers_.size(); ++w) give(w);
  std::vector<pollfd> fds(workers_.size());
  while (done < tapLists.size()) {
    for (size_t w = 0; w < workers_.size(); ++w) {
      // poll skips a negative descriptor and leaves its revents at 0, so idle workers are passed
      // over below.
      fds[w] = {playing[w] >= 0 ? workers_[w].fromWorker : -1, POLLIN, 0};
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    for (size_t w = 0; w < workers_.size(); ++w) {
      // A hang-up counts as well as data: ReadSummary then meets the end of the stream and throws,
      // so a dead worker cannot stall the loop.
      if (playing[w] < 0 || fds[w].revents == 0) continue;
      Pipe answers(workers_[w].fromWorker);
      out[static_cast<size_t>(playing[w])] = ReadSummary(answers);
      playing[w] = -1;
      ++done;
      give(w);
    }
  }
  return out;
}

std::unique_ptr<RunPool> MakeRunPool(RunSetup setup, int32_t jobs) {
  // Zero and negative job counts play inline, too.
  if (jobs <= 1) return std::make_unique<InlineRunPool>(std::move(setup));
  return std::make_unique<ForkedRunPool>(setup, jobs);
}

}  // namespace leapgrid::level_search
