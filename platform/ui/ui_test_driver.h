// Drives the UI the way a player does, for tests and the headless game
// harness: finds widgets by path and presses them through the real input
// stage and event system, one frame per press and per release.
//
//   UiTestDriver ui(engine, clock, input);
//   EXPECT_TRUE(ui.Click("Canvas/StartPanel/DefaultLevelButton"));
//
// Paths are names separated by "/": the first names any object of the
// engine's scenes (the active scene first, then in creation order), the rest
// its descendants; a leading "/" requires the first to be a root. Unlike
// Scene::Find, inactive objects are found too, so a test can tell "hidden"
// from "missing".
#pragma once

#include <string>
#include <string_view>

#include "platform/base/vector.h"
#include "platform/core/clock.h"
#include "platform/input/headless_input.h"

namespace leapgrid {

class Engine;
class GameObject;

class UiTestDriver {
 public:
  UiTestDriver(Engine& engine, ManualClock& clock, HeadlessInput& input, int pointerId = kMousePointerId);

  // Null when no object has the path.
  GameObject* Find(std::string_view path) const;

  // The screen point of the centre of `object`'s rectangle, after a layout
  // step. False when it is not a UI object on a canvas.
  bool ScreenCenter(GameObject& object, Vector2& screenPoint) const;
  // The object the pointer hits at `screenPoint` (the top-most raycast hit).
  GameObject* TopmostAt(Vector2 screenPoint) const;

  // Presses and releases at the widget's centre, a frame after each. True
  // when the widget or something inside it was the top-most target there;
  // otherwise false with the reason in lastFailure(). The press is sent
  // even when something covers the widget (the cover gets it, as a
  // player's tap would); a missing, inactive or off-canvas widget gets
  // nothing.
  bool Click(std::string_view path);
  // The same halves, for holding a widget down across frames.
  bool Press(std::string_view path);
  void Release();
  // Presses at the widget's centre, moves by `offset` pixels in `steps`
  // frames and releases there.
  bool Drag(std::string_view path, Vector2 offset, int steps = 4);

  // Turns the mouse wheel by `lines` (positive away) over the widget's centre.
  bool Wheel(std::string_view path, float lines);

  void PointerDownAt(Vector2 screenPoint);
  void PointerMoveTo(Vector2 screenPoint);
  void PointerUpAt(Vector2 screenPoint);
  // Text typed into the selected input, and keys, each followed by a frame.
  void Type(std::string text);
  void KeyPress(KeyCode key);

  void Frame(int count = 1);
  const std::string& lastFailure() const { return lastFailure_; }

 private:
  enum class Aim { Unusable, Covered, Reached };
  Aim AimAt(std::string_view path, Vector2& point);

  Engine* engine_;
  ManualClock* clock_;
  HeadlessInput* input_;
  int pointerId_;
  Vector2 pointer_;
  std::string lastFailure_;
};

}  // namespace leapgrid
