/*
 * Turns each batch of backend events into the per-frame state the game queries. The system
 * registered by the constructor polls the backend and passes the batch to `BeginFrame`, which
 * clears what lasts one frame and then feeds the events to `Apply` in order. Held buttons, held
 * keys and unreleased touches carry over between frames. A registry maps an engine to its Input,
 * for code that has only the engine.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <utility>

#include "platform/core/assert.h"

namespace leapgrid {
namespace {

struct Registration {
  const Engine* engine;
  Input* input;
};

std::vector<Registration>& Registry() {
  static std::vector<Registration> registry;
  return registry;
}

}  // namespace

Input::Input(Engine& engine, InputBackend& backend) : engine_(&engine), backend_(&backend) {
  LEAPGRID_ASSERT(Of(engine) == nullptr, "an engine has one Input");
  Registry().push_back({&engine, this});
  system_ = engine.AddSystem(
      FramePhase::Input, "input",
      [this] {
        // `Poll` appends, so the buffer must start empty or old events would be reported again.
        polled_.clear();
        backend_->Poll(polled_);
        BeginFrame(std::move(polled_));
        polled_ = {};
      },
      kInputPollOrder);
}

Input::~Input() {
  // The system's closure holds `this`, so it has to be removed before the object goes.
  engine_->RemoveSystem(system_);
  auto& registry = Registry();
  registry.erase(std::remove_if(registry.begin(), registry.end(), [this](const Registration& r) { return r.input == this; }),
                 registry.end());
}

Input* Input::Of(const Engine& engine) {
  for (const Registration& r : Registry()) {
    if (r.engine == &engine) return r.input;
  }
  return nullptr;
}

const Touch& Input::GetTouch(int index) const {
  LEAPGRID_ASSERT(index >= 0 && index < touchCount(), "touch index out of range");
  return touches_[static_cast<size_t>(index)].touch;
}

bool Input::GetMouseButton(int button) const { return button >= 0 && button < 3 && mouseHeld_[button]; }
bool Input::GetMouseButtonDown(int button) const { return button >= 0 && button < 3 && mouseDown_[button]; }
bool Input::GetMouseButtonUp(int button) const { return button >= 0 && button < 3 && mouseUp_[button]; }

Touch* Input::FindTouch(int fingerId) {
  for (TouchState& t : touches_) {
    // Released touches are skipped, so a finger id pressed again in the same frame gets a new
    // entry: down, up, down leaves two.
    if (t.touch.fingerId == fingerId && !t.released) return &t.touch;
  }
  return nullptr;
}

void Input::BeginFrame(std::vector<InputEvent> events) {
  // Touches released last frame have been readable for that frame and go now, before the new
  // events are applied.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const TouchState& t) { return t.released; }),
                 touches_.end());
  for (TouchState& t : touches_) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = Vector2::zero();
  }
  mouseDown_ = {};
  mouseUp_ = {};
  keysDown_.reset();
  keysUp_.reset();
  inputString_.clear();

  events_ = std::move(events);
  for (const InputEvent& e : events_) Apply(e);
}

void Input::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::KeyDown:
      // A repeated press of a held key sets no new down flag, and a release counts only if the key
      // was held. A press and release in one batch leave down and up both set and held clear.
      if (!keysHeld_[Index(e.key)]) keysDown_[Index(e.key)] = true;
      keysHeld_[Index(e.key)] = true;
      return;
    case InputEvent::Type::KeyUp:
      if (keysHeld_[Index(e.key)]) keysUp_[Index(e.key)] = true;
      keysHeld_[Index(e.key)] = false;
      return;
    case InputEvent::Type::Text:
      inputString_ += e.text;
      return;
    default:
      break;
  }

  if (e.pointerId == kMousePointerId) {
    mousePosition_ = e.position;
    auto b = static_cast<size_t>(e.button);
    // The cast turns a negative button into a huge number, so this one test keeps the indexes in
    // range.
    if (b >= 3) return;
    if (e.type == InputEvent::Type::PointerDown) {
      if (!mouseHeld_[b]) mouseDown_[b] = true;
      mouseHeld_[b] = true;
    } else if (e.type == InputEvent::Type::PointerUp || e.type == InputEvent::Type::PointerCancel) {
      if (mouseHeld_[b]) mouseUp_[b] = true;
      mouseHeld_[b] = false;
    }
    return;
  }

  Touch* touch = FindTouch(e.pointerId);
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      if (touch) {
        // A second press of a finger that never lifted: the backend lost the
        // release. Treat it as moving there rather than as two fingers.
        touch->deltaPosition += e.position - touch->position;
        touch->position = e.position;
        return;
      }
      touches_.push_back({Touch{e.pointerId, e.position, Vector2::zero(), TouchPhase::Began}, false});
      return;
    case InputEvent::Type::PointerMove:
      if (!touch) return;
      // Deltas add up over the frame: moves from 10 to 13 to 18 give 3 + 5 = 8.
      touch->deltaPosition += e.position - touch->position;
      touch->position = e.position;
      // Began is kept, so a finger that lands and moves in one frame still shows as new.
      if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
      return;
    case InputEvent::Type::PointerUp:
    case InputEvent::Type::PointerCancel: {
      if (!touch) return;
      touch->deltaPosition += e.position - touch->position;
      touch->position = e.position;
      // A finger that went down this frame keeps Began so the tap is seen.
      if (touch->phase != TouchPhase::Began) {
        touch->phase = e.type == InputEvent::Type::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      // `touch` points inside its entry, so comparing addresses finds the entry to mark; it stays
      // listed until the next `BeginFrame`.
      for (TouchState& t : touches_) {
        if (&t.touch == touch) t.released = true;
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace leapgrid
