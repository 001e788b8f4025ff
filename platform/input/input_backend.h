// Where input comes from: the SDL event queue on the desktop, a queue that
// tests fill when headless.
#pragma once

#include <vector>

#include "platform/input/input_event.h"

namespace leapgrid {

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Appends every event that arrived since the last call, oldest first.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace leapgrid
