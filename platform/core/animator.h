// Animator: named states with lengths and loop flags, bool parameters,
// transitions, speed, and events at times within a state.
//
// An AnimatorController is the shared description (usually built once per
// object template); each Animator component plays one. The animator tracks
// which state is current and how far into it it is; renderers read the
// current frame name, and components hear the state's events through
// Component::OnAnimationEvent. A cannon fires from its "SetBullet" event.
//
// Timing follows the update mode. Normal advances in Update by scaled frame
// time, UnscaledTime by real frame time (UI feedback while paused), and
// AnimatePhysics in FixedUpdate by exactly one fixed step times the speed.
// Animators whose events change the simulation (cannons) must use
// AnimatePhysics: their events then fall on the same fixed step in every run
// and every replay, whatever the frame rate.
//
// Events: an event at time e (seconds into the state) fires when the state's
// time passes e, once per loop for looping states. Entering a state (Play,
// a transition, enabling) makes an event at the entry time itself fire on
// the next advance. When a handler switches the state, the rest of that
// advance's events are dropped.
//
// Transitions are checked, in the order listed, before each advance: a
// transition from the current state (or from any state, for an empty `from`)
// whose bool conditions all hold and whose exit time, if any, has been reached
// switches to its target at time 0. Enabling the animator resets it to the
// default state and the parameters to their defaults.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace leapgrid {

struct AnimationEvent {
  AnimationEvent() = default;
  AnimationEvent(std::string name, float atTime) : functionName(std::move(name)), time(atTime) {}

  std::string functionName;
  float time = 0.0f;  // seconds into the state
  float floatParameter = 0.0f;
  int intParameter = 0;
  std::string stringParameter;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds at speed 1; must be > 0
  bool loop = true;
  float speed = 1.0f;
  std::vector<AnimationEvent> events;
  // Image names shown in turn over the length, for the renderer. May be empty.
  std::vector<std::string> frames;
  // Degrees the picture turns counter-clockwise over one run of the state,
  // for the renderer (a saw's spin); the object's transform does not turn.
  float turn = 0.0f;
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state other than `to`
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1.0f;  // normalized time to wait for; negative: none
};

struct AnimatorController {
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorTransition> transitions;
  std::vector<std::pair<std::string, bool>> boolParameters;  // name and default

  const AnimatorState* FindState(std::string_view name) const;
};

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

class Animator : public Component {
 public:
  struct StateInfo {
    std::string_view name;
    // Time in the state divided by its length; keeps growing over loops
    // (1.5 is halfway through the second run); 1 at the end of a one-shot.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
  };

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  float speed() const { return speed_; }
  void SetSpeed(float speed);

  // Unknown names are logged and ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Switches to `state` at once, `normalizedTime` into it. Playing the
  // current state restarts it. An unknown state is logged and ignored.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  StateInfo GetCurrentStateInfo() const;
  // The frame name to draw now; empty without frames.
  std::string_view currentFrame() const;
  // Degrees the picture is turned now by the state's `turn`.
  float currentTurn() const;

  // Moves the animation on by `deltaTime` seconds (before speed). The update
  // hooks call it; tests may too.
  void Advance(float deltaTime);

 protected:
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void AdvanceSeconds(double deltaTime);
  void Reset();
  void Enter(const AnimatorState* state, double seconds);
  void CheckTransitions();
  void FireEvents(double from, double to, bool includeFrom);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<std::pair<std::string, bool>> bools_;
  const AnimatorState* state_ = nullptr;
  double stateTime_ = 0.0;  // seconds into the state, not wrapped
  bool justEntered_ = false;
  unsigned stateSerial_ = 0;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
};

}  // namespace leapgrid
