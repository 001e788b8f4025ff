// One thing the player did, as a backend reports it.
//
// Positions are screen pixels with the origin at the bottom-left corner and y
// up, the same orientation as the world, so conversions never flip an axis.
// Backends whose windows count from the top flip y before reporting.
//
// Pointers: the mouse is pointer kMousePointerId with three buttons; each
// finger of a touch screen is its own pointer (id 0, 1, ...) and always uses
// the Left button. A backend reports every press and release, in order, even
// when several arrive within one frame.
#pragma once

#include <string>

#include "platform/base/vector.h"
#include "platform/input/key_code.h"

namespace leapgrid {

inline constexpr int kMousePointerId = -1;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    // The system took the pointer away (a touch cancelled by a system gesture).
    PointerCancel,
    KeyDown,
    KeyUp,
    // Typed text, UTF-8; one event may carry several code points (a paste, an
    // input method's committed composition).
    Text,
    // What an input method (Chinese pinyin, say) is composing and has not
    // committed yet; the whole composition each time, empty when it ends.
    // The committed text follows as a Text event.
    Composition,
    // The mouse wheel (or a touchpad's two-finger swipe) at `position`:
    // `scroll` in lines, y positive turned away from the player.
    Scroll,
  };

  Type type = Type::PointerMove;
  int pointerId = kMousePointerId;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  KeyCode key = KeyCode::None;
  std::string text;
  Vector2 scroll;

  static InputEvent PointerDown(int pointerId, Vector2 position, PointerButton button = PointerButton::Left) {
    return {Type::PointerDown, pointerId, button, position, KeyCode::None, {}, {}};
  }
  static InputEvent PointerMove(int pointerId, Vector2 position) {
    return {Type::PointerMove, pointerId, PointerButton::Left, position, KeyCode::None, {}, {}};
  }
  static InputEvent PointerUp(int pointerId, Vector2 position, PointerButton button = PointerButton::Left) {
    return {Type::PointerUp, pointerId, button, position, KeyCode::None, {}, {}};
  }
  static InputEvent PointerCancel(int pointerId, Vector2 position) {
    return {Type::PointerCancel, pointerId, PointerButton::Left, position, KeyCode::None, {}, {}};
  }
  static InputEvent KeyDown(KeyCode key) { return {Type::KeyDown, kMousePointerId, PointerButton::Left, {}, key, {}, {}}; }
  static InputEvent KeyUp(KeyCode key) { return {Type::KeyUp, kMousePointerId, PointerButton::Left, {}, key, {}, {}}; }
  static InputEvent Text(std::string text) {
    return {Type::Text, kMousePointerId, PointerButton::Left, {}, KeyCode::None, std::move(text), {}};
  }
  static InputEvent Composition(std::string text) {
    return {Type::Composition, kMousePointerId, PointerButton::Left, {}, KeyCode::None, std::move(text), {}};
  }
  static InputEvent Scroll(Vector2 position, Vector2 lines) {
    return {Type::Scroll, kMousePointerId, PointerButton::Left, position, KeyCode::None, {}, lines};
  }

  bool isPointer() const {
    return type == Type::PointerDown || type == Type::PointerMove || type == Type::PointerUp ||
           type == Type::PointerCancel;
  }
};

}  // namespace leapgrid
