// What the player means, whatever the device: the game asks "was jump
// pressed", never "was Space pressed".
//
//   Jump           Space, Up, W; the controller's A
//   Confirm        Enter (either); A
//   Back           Escape (the phone's back button); B
//   FocusNext      Tab;  FocusPrevious  Shift+Tab
//   FocusUp/Down/Left/Right  the arrows; the D-pad
//   Start          the controller's Start button, like Enter
// One key can mean several actions (Up is Jump in a level and FocusUp on a
// panel, A is Jump and Confirm); the game picks the one that fits where the
// player is. Pointer taps are no action: they go through the event system.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/key_code.h"

namespace leapgrid {

enum class InputAction : uint8_t {
  Jump,
  Confirm,
  Back,
  FocusNext,
  FocusPrevious,
  FocusUp,
  FocusDown,
  FocusLeft,
  FocusRight,
};

// The actions a key going down means; `shift` whether a Shift key is held.
std::vector<InputAction> ActionsFor(KeyCode key, bool shift);

class Input;
// Whether any key that went down this frame means `action`.
bool ActionDown(const Input& input, InputAction action);

}  // namespace leapgrid
