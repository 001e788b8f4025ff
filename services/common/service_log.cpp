/*
 * Formats each message into a single line with a UTC time stamp and a level, then writes it to
 * standard error. The public functions differ in the level they pass to Write, and Info first
 * checks the shared quiet flag.
 */
#include "services/common/service_log.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace leapgrid::services::service_log {

namespace {

std::mutex mutex;
// Atomic because SetQuiet may run while other threads log; it is read without taking the mutex.
std::atomic<bool> quiet{false};

void Write(const char* level, std::string_view text) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  const std::string line = fmt::format("{} {} {}\n", stamp, level, text);
  // The line is built before locking, so the lock covers just the output. It keeps each line and
  // its flush together when threads log at once.
  std::lock_guard lock(mutex);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

void Notice(std::string_view text) { Write("NOTE", text); }
void Info(std::string_view text) {
  if (!quiet) Write("INFO", text);
}
void Warn(std::string_view text) { Write("WARN", text); }
void Error(std::string_view text) { Write("ERROR", text); }
void SetQuiet(bool value) { quiet = value; }
bool InfoWanted() { return !quiet; }

}  // namespace leapgrid::services::service_log
