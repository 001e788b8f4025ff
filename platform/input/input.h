// What the player is doing this frame: pointers, touches, keys and typed text.
//
// One Input serves one Engine. It registers itself in the frame's input stage
// (before the event system, see kInputPollOrder) and there reads every event
// the backend collected since the previous frame. During the rest of the
// frame the state below describes that frame:
//
//   - events(): the frame's events in arrival order; the event system routes
//     them one by one, so a press and a release within one frame are both seen.
//   - touches: one entry per finger. A finger that went down this frame is in
//     phase Began, even if it also went up (a tap shorter than a frame); a
//     finger that went up is reported once more, in phase Ended, and is gone
//     the frame after.
//   - the mouse: position and, per button, held / went down / went up.
//   - keys the same way, and inputString(): the text typed this frame.
#pragma once

#include <array>
#include <bitset>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vector.h"
#include "platform/core/engine.h"
#include "platform/input/input_backend.h"
#include "platform/input/input_event.h"
#include "platform/input/key_code.h"

namespace leapgrid {

// Order of the input systems in FramePhase::Input: polling first, then the
// event system, then anything that wants to look at both.
inline constexpr int kInputPollOrder = -100;
inline constexpr int kEventSystemOrder = 0;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  // Movement since the previous frame.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Registers the polling system with `engine`; both must outlive this.
  Input(Engine& engine, InputBackend& backend);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The Input serving `engine`, or null when it has none.
  static Input* Of(const Engine& engine);

  Engine& engine() const { return *engine_; }

  std::span<const InputEvent> events() const { return events_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Touches in the order their fingers went down. Requires index < touchCount().
  const Touch& GetTouch(int index) const;

  Vector2 mousePosition() const { return mousePosition_; }
  // button: 0 left, 1 right, 2 middle (others are never held).
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  bool GetKey(KeyCode key) const { return keysHeld_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return keysDown_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return keysUp_[Index(key)]; }
  std::string_view inputString() const { return inputString_; }

  // A panel that reads the keys itself (the editor's cell cursor) claims
  // them while it shows, so the keys' UI actions (focus moves, confirm,
  // back, jump) leave them alone except for a tip on screen.
  void SetKeysClaimed(bool claimed) { keysClaimed_ = claimed; }
  bool keysClaimed() const { return keysClaimed_; }

  // The frame's input stage, public for tests that drive an Input without
  // frames: replaces this frame's state with `events`.
  void BeginFrame(std::vector<InputEvent> events);

 private:
  static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
  static constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::kCount);
  void Apply(const InputEvent& event);
  Touch* FindTouch(int fingerId);

  Engine* engine_;
  InputBackend* backend_;
  Engine::SystemId system_{};
  std::vector<InputEvent> events_;
  std::vector<InputEvent> polled_;
  struct TouchState {
    Touch touch;
    bool released = false;  // went up or was cancelled this frame; dropped next frame
  };
  std::vector<TouchState> touches_;
  Vector2 mousePosition_;
  std::array<bool, 3> mouseHeld_{};
  std::array<bool, 3> mouseDown_{};
  std::array<bool, 3> mouseUp_{};
  std::bitset<kKeyCount> keysHeld_;
  std::bitset<kKeyCount> keysDown_;
  std::bitset<kKeyCount> keysUp_;
  std::string inputString_;
  bool keysClaimed_ = false;
};

}  // namespace leapgrid
