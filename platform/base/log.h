// The engine log: one switch, one sink.
//
// Game code writes development diagnostics here ("Trans error: ...",
// "GamePause: ..."). The log can be switched off as a whole (game control does
// so at start-up in a release run); a sink can be installed to capture lines,
// which is how tests check what was logged. Without a sink lines go to stderr.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace leapgrid::log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(Level level, std::string_view message);

// When disabled, nothing reaches the sink or stderr.
void SetEnabled(bool enabled);
bool IsEnabled();

// Replaces the sink; an empty function restores the stderr sink.
void SetSink(Sink sink);

// Captures every line written while it lives and restores the previous sink
// and switch afterwards. The log is enabled during the capture.
class ScopedCapture {
 public:
  struct Line {
    Level level;
    std::string text;
  };

  ScopedCapture();
  ~ScopedCapture();
  ScopedCapture(const ScopedCapture&) = delete;
  ScopedCapture& operator=(const ScopedCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  // True when some captured line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Sink previousSink_;
  bool previousEnabled_;
};

}  // namespace leapgrid::log
