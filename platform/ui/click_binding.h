// Clicks of a button bound to a component that may be gone by the time of a
// click.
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

namespace leapgrid {

// Runs `action(owner)` at each click of `button` while `owner` exists;
// `action` is a member function of Owner without arguments or anything
// callable with an Owner&. Nothing when there is no button.
template <class Owner, class Action>
void BindClick(const Handle<Button>& button, Owner& owner, Action action) {
  Button* target = button.Get();
  if (!target) return;
  target->onClick.Add([self = Handle<Owner>(&owner), action = std::move(action)] {
    if (Owner* o = self.Get()) std::invoke(action, *o);
  });
}

}  // namespace leapgrid
