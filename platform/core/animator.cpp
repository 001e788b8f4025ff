/*
 * Plays the states of a controller over time. Each advance first lets CheckTransitions choose a
 * new state, then moves stateTime_ by the scaled step and fires the events passed on the way;
 * FixedUpdate or Update drives this, depending on the update mode. Enter starts a state and raises
 * stateSerial_, which tells FireEvents that a handler has switched states. state_ points into the
 * controller, which controller_ keeps alive.
 */
#include "platform/core/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/core/assert.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace leapgrid {
namespace {

// Fixed steps of 0.02 s do not sum exactly; a little slack keeps an event at
// 1.0 s on step 50 rather than 51.
constexpr double kEventSlack = 1e-6;

}  // namespace

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const AnimatorState& s : states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // state_ may still point into the controller just released, so it has to be replaced at once.
  Reset();
}

void Animator::SetSpeed(float speed) {
  LEAPGRID_ASSERT(std::isfinite(speed) && speed >= 0.0f, "animator speed must be finite and not negative");
  speed_ = speed;
}

// Puts parameters back to the controller's defaults and enters defaultState, or the first state
// when that name is empty or unknown. Without a controller no state is left.
void Animator::Reset() {
  bools_.clear();
  state_ = nullptr;
  stateTime_ = 0.0;
  justEntered_ = false;
  if (!controller_) return;
  bools_ = controller_->boolParameters;
  const AnimatorState* initial = controller_->defaultState.empty() ? nullptr
                                                                     : controller_->FindState(controller_->defaultState);
  if (!initial && !controller_->states.empty()) initial = &controller_->states.front();
  Enter(initial, 0.0);
}

// The serial rises even when the same state is entered again, which comparing state pointers would
// not show.
void Animator::Enter(const AnimatorState* state, double seconds) {
  state_ = state;
  stateTime_ = seconds;
  justEntered_ = true;
  ++stateSerial_;
}

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& [n, v] : bools_) {
    if (n == name) {
      v = value;
      return;
    }
  }
  log::Warning("Animator parameter not found: " + std::string(name));
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [n, v] : bools_) {
    if (n == name) return v;
  }
  return false;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
  if (!s) {
    log::Warning("Animator state not found: " + std::string(state));
    return;
  }
  // A normalizedTime of 0.5 in a 2 s state starts at 1 s; negative values start at 0.
  Enter(s, static_cast<double>(std::max(0.0f, normalizedTime)) * static_cast<double>(s->length));
}

Animator::StateInfo Animator::GetCurrentStateInfo() const {
  if (!state_) return {};
  double length = static_cast<double>(state_->length);
  // A loop keeps counting its runs, so 2.5 s into a 1 s loop reports 2.5; other states stop at 1.
  double t = state_->loop ? stateTime_ : std::min(stateTime_, length);
  return {state_->name, static_cast<float>(t / length), state_->length, state_->loop};
}

std::string_view Animator::currentFrame() const {
  if (!state_ || state_->frames.empty()) return {};
  double length = static_cast<double>(state_->length);
  double t = state_->loop ? std::fmod(stateTime_, length) : std::min(stateTime_, length);
  size_t n = state_->frames.size();
  // Frames share the length evenly: with 4 frames over 1 s, 0.3 s gives 1.2, so frame 1. At the
  // very end of a non-looping state the quotient is n, which the min holds to the last frame.
  size_t index = std::min(n - 1, static_cast<size_t>(t / length * static_cast<double>(n)));
  return state_->frames[index];
}

float Animator::currentTurn() const {
  if (!state_ || state_->turn == 0.0f) return 0.0f;
  const double length = static_cast<double>(state_->length);
  const double t = state_->loop ? std::fmod(stateTime_, length) : std::min(stateTime_, length);
  return static_cast<float>(t / length * static_cast<double>(state_->turn));
}

void Animator::CheckTransitions() {
  if (!controller_ || !state_) return;
  float normalized = GetCurrentStateInfo().normalizedTime;
  // List order is the priority: the first transition that applies is taken, and at most one per
  // call.
  for (const AnimatorTransition& tr : controller_->transitions) {
    // An empty `from` matches every state except the target; otherwise the target would restart on
    // each advance while the conditions hold.
    if (tr.from.empty() ? tr.to == state_->name : tr.from != state_->name) continue;
    // A negative exitTime means no waiting. In a loop the normalized time grows past 1, so once
    // reached, the exit time stays met.
    if (tr.exitTime >= 0.0f && normalized < tr.exitTime) continue;
    bool holds = std::all_of(tr.conditions.begin(), tr.conditions.end(),
                             [this](const AnimatorCondition& c) { return GetBool(c.parameter) == c.value; });
    if (!holds) continue;
    if (const AnimatorState* to = controller_->FindState(tr.to)) {
      Enter(to, 0.0);
      return;
    }
  }
}

void Animator::FireEvents(double from, double to, bool includeFrom) {
  if (state_->events.empty()) return;
  double length = static_cast<double>(state_->length);
  unsigned serial = stateSerial_;
  // Visit each run of the state the interval touches, events in time order.
  long long firstRun = state_->loop ? static_cast<long long>(std::floor(from / length)) : 0;
  // With the slack, a step ending a hair before a run boundary still visits the next run. Its
  // event at time 0 would otherwise be lost, as the following step treats it as already passed.
  long long lastRun = state_->loop ? static_cast<long long>(std::floor((to + kEventSlack) / length)) : 0;
  for (long long run = firstRun; run <= lastRun; ++run) {
    double base = static_cast<double>(run) * length;
    for (const AnimationEvent& e : state_->events) {
      double at = base + static_cast<double>(e.time);
      // The interval excludes its start and includes its end, so an event on the border of two
      // steps fires once. Just after entry the start counts too, or an event at time 0 would be
      // missed.
      bool after = includeFrom ? at + kEventSlack >= from : at > from + kEventSlack;
      if (!after || at > to + kEventSlack) continue;
      GameObject& object = gameObject();
      for (int i = 0; i < object.componentCount(); ++i) {
        object.componentAt(i).OnAnimationEvent(e);
        if (serial != stateSerial_) return;  // a handler switched the state
      }
    }
  }
}

void Animator::Advance(float deltaTime) { AdvanceSeconds(static_cast<double>(deltaTime)); }

void Animator::AdvanceSeconds(double deltaTime) {
  // Comes before time moves, so a newly entered state receives this whole step.
  CheckTransitions();
  if (!state_) return;
  double from = stateTime_;
  double step = deltaTime * static_cast<double>(speed_) * static_cast<double>(state_->speed);
  double to = from + std::max(0.0, step);
  // Once a non-looping state rests at its length, `from` equals `to` and its events do not fire
  // again.
  if (!state_->loop) to = std::min(to, static_cast<double>(state_->length));
  bool includeFrom = justEntered_;
  // Flag and time are stored before any event fires, because a handler may call Play, whose values
  // a later write would overwrite.
  justEntered_ = false;
  stateTime_ = to;
  FireEvents(from, to, includeFrom);
}

// Enabling starts over, so parameter values set earlier are lost.
void Animator::OnEnable() { Reset(); }

void Animator::FixedUpdate() {
  // The exact step, not the float fixedDeltaTime: no drift over long loops.
  if (updateMode_ == AnimatorUpdateMode::AnimatePhysics) AdvanceSeconds(kFixedStep);
}

void Animator::Update() {
  if (updateMode_ == AnimatorUpdateMode::Normal) {
    Advance(time().deltaTime());
  } else if (updateMode_ == AnimatorUpdateMode::UnscaledTime) {
    Advance(time().unscaledDeltaTime());
  }
}

}  // namespace leapgrid
