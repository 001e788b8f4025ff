// Clicks of a button (and other widget events) bound to a component that may
// be gone by the time they come.
//
// A panel wires its buttons once, when it first becomes active. The handler
// finds the component again through a handle at every click, so a click that
// comes after the component was destroyed does nothing, and the handler holds
// no pointer that could dangle.
//
//   BindClick(closeButton, *this, &CommentPanel::Hide);
//   BindClick(refreshButton, *this, [](CommentPanel& p) { p.GetComments(true); });
#pragma once

#include <functional>
#include <utility>

#include "platform/core/handle.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_event.h"

namespace leapgrid {

// Runs `action(owner, args...)` each time `event` fires while `owner`
// exists; `action` is a member function of Owner taking the event's
// arguments, or anything callable with an Owner& and them (a toggle's or a
// slider's onValueChanged).
template <class Owner, class Action, class... Args>
void BindEvent(UiEvent<Args...>& event, Owner& owner, Action action) {
  event.Add([self = Handle<Owner>(&owner), action = std::move(action)](Args... args) {
    if (Owner* o = self.Get()) std::invoke(action, *o, args...);
  });
}

// Runs `action(owner)` at each click of `button` while `owner` exists.
// Nothing when there is no button.
template <class Owner, class Action>
void BindClick(const Handle<Button>& button, Owner& owner, Action action) {
  if (Button* target = button.Get()) BindEvent(target->onClick, owner, std::move(action));
}

}  // namespace leapgrid
