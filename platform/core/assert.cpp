#include "platform/core/assert.h"

#include <cstdlib>
#include <string>

#include "platform/base/log.h"

namespace leapgrid::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  // Written even when the log is switched off: this is the last word before abort.
  bool wasEnabled = log::IsEnabled();
  log::SetEnabled(true);
  log::Error(std::string("Assertion failed: ") + message + " (" + condition + ") at " + file + ":" +
             std::to_string(line));
  log::SetEnabled(wasEnabled);
  std::abort();
}

}  // namespace leapgrid::detail
