// Routines: C++20 coroutines that wait across frames.
//
// A routine is a function returning Routine that uses co_await on one of the
// waits below. Start it with Component::StartCoroutine (owned by that
// component) or Scene::StartRoutine (owned by the scene). It runs at once up to
// its first wait, then continues when the wait is over:
//
//   co_await NextFrame();                  // the next frame's update
//   co_await WaitFrames(n);                // n frames later
//   co_await WaitForSeconds(s);            // s seconds of scaled game time
//   co_await WaitForSecondsRealtime(s);    // s real seconds; runs while paused
//   co_await WaitForFixedUpdate();         // after the next fixed step
//   co_await WaitUntil([&] { return ready; });
//   co_await WaitWhile([&] { return busy; });
//   co_await WaitForEndOfFrame();          // after LateUpdate and rendering
//   co_await OtherRoutine(args);           // runs it to its end first
//
// Where they resume: frame, second, real-time and condition waits in the
// update phase after every component's Update; fixed-step waits at the end of
// the fixed step, after the physics step and its contact events.
// Determinism: a WaitForSeconds begun inside a fixed step is counted in fixed
// steps and resumes at the end of the first step whose fixed time has reached
// the deadline, so timers started by physics (a bullet's lifetime, a
// crumbling ground) repeat exactly in a replay whatever the frame rate.
//
// Stopping: by handle (StopCoroutine), all of a component's at once
// (StopAllCoroutines), and automatically when the owner's object is
// deactivated or the owner is destroyed. Disabling the component alone does
// not stop them. A stopped routine's frame is destroyed, so its locals'
// destructors run. A routine awaiting another continues when that one ends,
// however it ends. An exception escaping a routine is logged and ends it.
//
// Waits capture nothing themselves; a lambda given to WaitUntil must not
// outlive what it refers to (capture the owner's fields, not stack locals of a
// caller that returns).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace leapgrid {

class RoutineScheduler;

// Identifies a started routine. Default-constructed: none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

enum class WaitKind : uint8_t {
  Ready,
  Frames,
  Seconds,
  SecondsInFixedStep,
  Realtime,
  FixedStep,
  Until,
  While,
  EndOfFrame,
  Child,
};

struct Wait {
  WaitKind kind = WaitKind::Ready;
  int frames = 0;
  double seconds = 0.0;
  std::function<bool()> condition;
};

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using CoroutineHandle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // A routine that was never started is discarded unrun.
  ~Routine();

  // Awaiting a routine from another routine runs it to its end first.
  struct ChildAwaiter {
    Routine* child;
    bool await_ready() const noexcept { return false; }
    // Starts the child; false (carry on at once) when it finished without waiting.
    bool await_suspend(CoroutineHandle parent);
    void await_resume() const noexcept {}
  };

 private:
  friend class RoutineScheduler;
  explicit Routine(CoroutineHandle handle) : handle_(handle) {}
  CoroutineHandle release() { return std::exchange(handle_, {}); }
  CoroutineHandle handle_;
};

// The constructors let `co_await WaitFrames(3)` compile where a compiler lacks
// parenthesised aggregate initialisation (clang before 16).
struct WaitFrames {
  explicit WaitFrames(int n) : frames(n) {}
  int frames;
};
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};
inline WaitFrames NextFrame() { return WaitFrames{1}; }

struct Routine::promise_type {
  RoutineScheduler* scheduler = nullptr;
  uint64_t id = 0;
  detail::Wait wait;
  uint64_t waitPass = 0;     // scheduler pass in which the wait began
  int64_t waitTarget = 0;    // frame or fixed step the wait is due at
  double waitDeadline = 0;   // time the wait is due at

  Routine get_return_object() { return Routine(CoroutineHandle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;

  struct WaitAwaiter {
    promise_type* promise;
    detail::Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept;
    void await_resume() const noexcept {}
  };

  WaitAwaiter await_transform(WaitFrames w) { return {this, {detail::WaitKind::Frames, w.frames, 0.0, {}}}; }
  WaitAwaiter await_transform(WaitForSeconds w) {
    return {this, {detail::WaitKind::Seconds, 0, static_cast<double>(w.seconds), {}}};
  }
  WaitAwaiter await_transform(WaitForSecondsRealtime w) {
    return {this, {detail::WaitKind::Realtime, 0, static_cast<double>(w.seconds), {}}};
  }
  WaitAwaiter await_transform(WaitForFixedUpdate) { return {this, {detail::WaitKind::FixedStep, 0, 0.0, {}}}; }
  WaitAwaiter await_transform(WaitForEndOfFrame) { return {this, {detail::WaitKind::EndOfFrame, 0, 0.0, {}}}; }
  WaitAwaiter await_transform(WaitUntil w) {
    return {this, {detail::WaitKind::Until, 0, 0.0, std::move(w.condition)}};
  }
  WaitAwaiter await_transform(WaitWhile w) {
    return {this, {detail::WaitKind::While, 0, 0.0, std::move(w.condition)}};
  }
  ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter{&child}; }
  ChildAwaiter await_transform(Routine& child) { return ChildAwaiter{&child}; }
};

}  // namespace leapgrid
