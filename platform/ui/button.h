// A push button: a left click while interactable runs onClick.
//
// Derived buttons (an animated button) add listeners in their own hooks;
// they call the base hooks of Selectable.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace leapgrid {

class Button : public Selectable, public PointerClickHandler {
 public:
  UiEvent<> onClick;

  // Runs onClick as a click would: only while active and interactable.
  void Press();

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace leapgrid
