// Turns the player's actions (platform/input/input_action.h) into presses on
// the UI, so keys and controller buttons reach the game through the same
// event system as a finger:
//
//   Jump     presses the start button while it shows, else the level picture
//            (the jump input) while a level is on; otherwise it is no jump
//            (Up then moves the focus).
//   Confirm  presses the focused button, else the top tip's Close or Yes,
//            else the start button.
//   Back     presses the top tip's No or Close, else the top-most visible
//            button whose name holds "Back" or "Close".
//   Focus    moves the focus between the buttons that can be pressed now
//            (Tab in reading order, arrows and D-pad by direction).
// A press lands only where a finger would: when something covers the button
// (a tip, the touch lock) nothing happens. Runs in the frame's input stage
// right after the event system, so a key's jump reaches the same fixed step
// as a tap in the same frame. While a text field has the focus its keys are
// its own, and so are the keys a panel claimed (Input::SetKeysClaimed: the
// editor's cell cursor) unless a tip is up. A button focused by keys or a controller wears a frame (on a
// canvas of its own, above everything) until a pointer is used again.
#pragma once

#include "platform/base/vector.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/input/input_action.h"
#include "platform/ui/rect.h"

namespace leapgrid {

class GameObject;

// After the event system (kEventSystemOrder) in the input stage.
inline constexpr int kActionRouterOrder = 10;
// The pointer id the router presses with.
inline constexpr int kActionPointerId = -2;

class ActionRouter {
 public:
  explicit ActionRouter(Engine& engine);
  ~ActionRouter();
  ActionRouter(const ActionRouter&) = delete;
  ActionRouter& operator=(const ActionRouter&) = delete;

  // Acts on one action now; true when it did something.
  bool Perform(InputAction action);
  // True while the focused object is a text field.
  bool textFieldFocused() const;
  // The focused text field's rectangle in screen pixels from the bottom
  // left; empty when no text field has the focus.
  Rect textFieldArea() const;

 private:
  void RunFrame();
  void PlaceFocusFrame();
  bool Press(GameObject& target);
  bool MoveFocus(InputAction action);
  GameObject* TopTipButton(bool positive) const;

  Engine* engine_;
  Engine::SystemId system_{};
  bool keyFocus_ = false;  // the focus was last moved by keys, not a pointer
  ObjectHandle frame_;     // the focus frame's canvas
};

// The focus frame: its colour and thickness in screen pixels.
inline constexpr float kFocusFrameWidth = 4.0f;

}  // namespace leapgrid
