// The input backend of headless runs: events are queued by the caller (a test
// or the game harness) and handed to the engine at the next frame's input
// stage.
#pragma once

#include <string>
#include <vector>

#include "platform/input/input_backend.h"

namespace leapgrid {

class HeadlessInput final : public InputBackend {
 public:
  void Push(InputEvent event) { queue_.push_back(std::move(event)); }

  // Shorthands for the usual events; the mouse's left button unless a pointer
  // id is given.
  void PointerDown(Vector2 position, int pointerId = kMousePointerId) {
    Push(InputEvent::PointerDown(pointerId, position));
  }
  void PointerMove(Vector2 position, int pointerId = kMousePointerId) {
    Push(InputEvent::PointerMove(pointerId, position));
  }
  void PointerUp(Vector2 position, int pointerId = kMousePointerId) {
    Push(InputEvent::PointerUp(pointerId, position));
  }
  void KeyPress(KeyCode key) {
    Push(InputEvent::KeyDown(key));
    Push(InputEvent::KeyUp(key));
  }
  void Type(std::string text) { Push(InputEvent::Text(std::move(text))); }

  bool empty() const { return queue_.empty(); }
  void Poll(std::vector<InputEvent>& out) override;

 private:
  std::vector<InputEvent> queue_;
};

}  // namespace leapgrid
