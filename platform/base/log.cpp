/*
 * Sends each line through Write, which consults one process-wide State: a disabled log drops the
 * line, an installed sink takes it, and otherwise stderr gets it. ScopedCapture works on that same
 * State, so nested captures must end in reverse order of creation to restore it properly.
 */
#include "platform/base/log.h"

#include <cstdio>
#include <utility>

namespace leapgrid::log {
namespace {

struct State {
  bool enabled = true;
  Sink sink;
};

State& state() {
  static State s;
  return s;
}

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

}  // namespace

void Write(Level level, std::string_view message) {
  State& s = state();
  if (!s.enabled) return;
  if (s.sink) {
    s.sink(level, message);
    return;
  }
  // A string_view need not end in a null, so its length is passed as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Info(std::string_view message) { Write(Level::Info, message); }
void Warning(std::string_view message) { Write(Level::Warning, message); }
void Error(std::string_view message) { Write(Level::Error, message); }

void SetEnabled(bool enabled) { state().enabled = enabled; }
bool IsEnabled() { return state().enabled; }
void SetSink(Sink sink) { state().sink = std::move(sink); }

ScopedCapture::ScopedCapture() : previousSink_(state().sink), previousEnabled_(state().enabled) {
  state().enabled = true;
  // The sink holds a raw `this`, so the capture must stay at its address until the destructor
  // replaces the sink.
  state().sink = [this](Level level, std::string_view text) { lines_.push_back({level, std::string(text)}); };
}

ScopedCapture::~ScopedCapture() {
  state().sink = std::move(previousSink_);
  state().enabled = previousEnabled_;
}

bool ScopedCapture::Contains(std::string_view fragment) const {
  for (const Line& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace leapgrid::log
