// The listener list of a widget (a button's onClick, a slider's
// onValueChanged): the engine's Event, except that a copy starts empty.
//
// Listeners added in code belong to the object they were added on; an object
// cloned from a template must not call into whatever the original's
// listeners captured.
#pragma once

#include "platform/core/event.h"

namespace leapgrid {

template <class... Args>
class UiEvent : public Event<Args...> {
 public:
  UiEvent() = default;
  UiEvent(const UiEvent&) : Event<Args...>() {}
  UiEvent& operator=(const UiEvent&) = delete;
};

}  // namespace leapgrid
