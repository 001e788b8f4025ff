/*
 * Moves the queued events onto the end of the caller's list and empties the queue.
 */
#include "platform/input/headless_input.h"

#include <iterator>

namespace leapgrid {

void HeadlessInput::Poll(std::vector<InputEvent>& out) {
  out.insert(out.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
  queue_.clear();
}

}  // namespace leapgrid
