/*
 * Runs onClick for a left click or a direct Press, if interactable.
 */
#include "platform/ui/button.h"

namespace leapgrid {

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  Press();
}

}  // namespace leapgrid
