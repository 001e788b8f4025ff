// Test helper: counts the heap allocations a stretch of code makes.
//
// Including this header replaces the global operator new and delete of the
// whole program, so include it from exactly one source file of a test
// program (a second one fails to link). Allocations are counted only while
// CountAllocations runs its work.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace leapgrid::testing {
namespace allocation_counter_detail {

inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};

}  // namespace allocation_counter_detail

// Runs `work` and returns how many times it allocated from the heap.
template <typename Work>
long CountAllocations(Work&& work) {
  namespace detail = allocation_counter_detail;
  detail::allocations = 0;
  detail::counting = true;
  work();
  detail::counting = false;
  return detail::allocations.load();
}

}  // namespace leapgrid::testing

// GCC cannot see that the replaced new and delete pair up through malloc and
// free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  namespace detail = leapgrid::testing::allocation_counter_detail;
  if (detail::counting.load(std::memory_order_relaxed)) detail::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
