/*
 * Maps keys to actions in one table and tells whether an action was asked for this frame by
 * running the frame's key presses through it.
 */
#include "platform/input/input_action.h"

#include <algorithm>

#include "platform/input/input.h"

namespace leapgrid {

std::vector<InputAction> ActionsFor(KeyCode key, bool shift) {
  switch (key) {
    case KeyCode::Space:
    case KeyCode::W:
      return {InputAction::Jump};
    case KeyCode::UpArrow:
      return {InputAction::Jump, InputAction::FocusUp};
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
    case KeyCode::GamepadStart:
      return {InputAction::Confirm};
    case KeyCode::GamepadA:
      return {InputAction::Jump, InputAction::Confirm};
    case KeyCode::Escape:
    case KeyCode::GamepadB:
      return {InputAction::Back};
    case KeyCode::Tab:
      return {shift ? InputAction::FocusPrevious : InputAction::FocusNext};
    case KeyCode::DownArrow:
    case KeyCode::GamepadDown:
      return {InputAction::FocusDown};
    case KeyCode::LeftArrow:
    case KeyCode::GamepadLeft:
      return {InputAction::FocusLeft};
    case KeyCode::RightArrow:
    case KeyCode::GamepadRight:
      return {InputAction::FocusRight};
    // Unlike the up arrow, the pad's up only moves the focus; the pad jumps with A.
    case KeyCode::GamepadUp:
      return {InputAction::FocusUp};
    default:
      return {};
  }
}

bool ActionDown(const Input& input, InputAction action) {
  // Shift is read as it stands after the whole batch has been applied, and matters only for Tab.
  const bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
  // Going through the events rather than the held state catches a key pressed and released within
  // one frame.
  for (const InputEvent& event : input.events()) {
    if (event.type != InputEvent::Type::KeyDown) continue;
    const std::vector<InputAction> actions = ActionsFor(event.key, shift);
    if (std::find(actions.begin(), actions.end(), action) != actions.end()) return true;
  }
  return false;
}

}  // namespace leapgrid
