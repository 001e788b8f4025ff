// Checks for programmer errors.
//
// A failed check writes its message to the engine log and aborts, in every
// build type: a broken invariant in the object model (an object used after it
// was freed, a phase re-entered) would otherwise corrupt a replay silently.
// Bad data and failed I/O are not programmer errors; they are reported to the
// caller instead.
#pragma once

namespace leapgrid::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace leapgrid::detail

#define LEAPGRID_ASSERT(condition, message)                                           \
  do {                                                                                \
    if (!(condition)) ::leapgrid::detail::AssertFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
