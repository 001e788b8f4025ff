/*
 * Manages the lifetime of coroutine frames and passes each wait or awaited child to the scheduler
 * recorded in the promise.
 */
#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/base/log.h"
#include "platform/core/routine_scheduler.h"

namespace leapgrid {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrowing the current exception lets the clauses below sort it by type. Returning normally
    // takes the coroutine to its final suspend, where the scheduler finds it done.
    throw;
  } catch (const std::exception& e) {
    log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    log::Error("Routine failed");
  }
}

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  promise->scheduler->Suspend(*promise, std::move(wait));
}

bool Routine::ChildAwaiter::await_suspend(CoroutineHandle parent) {
  // The parent's id tells the scheduler whom to resume when the child ends.
  promise_type& p = parent.promise();
  return p.scheduler->StartChild(std::move(*child), p.id);
}

}  // namespace leapgrid
