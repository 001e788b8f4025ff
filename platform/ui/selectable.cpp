/*
 * Keeps a widget's pointer and selection flags and turns them into one tint for its target
 * graphic. Event handlers change a flag and then call RefreshState, which derives the state afresh
 * instead of storing it. The event system holds the actual selection; hasSelection_ only mirrors
 * it through OnSelect and OnDeselect.
 */
#include "platform/ui/selectable.h"

#include "platform/core/clone_map.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"

namespace leapgrid {

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // Drops a press in progress, so switching the widget back on does not show it as pressed.
  if (!interactable) pointerDown_ = false;
  RefreshState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && groups_.AllowsInteraction(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  RefreshState();
}

// The order of the tests is the priority. A left press usually leaves a widget both pressed and
// selected: it shows Pressed while held and Selected after release, even with the pointer still
// inside.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::RefreshState() {
  Graphic* graphic = targetGraphic_.Get();
  // With Transition::None the graphic keeps whatever colour it last had.
  if (!graphic || transition != Transition::ColorTint) return;
  Color tint;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      tint = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      tint = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors.pressedColor;
      break;
    case SelectionState::Selected:
      tint = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      tint = colors.disabledColor;
      break;
  }
  graphic->SetRendererColor(tint * colors.colorMultiplier);
}

void Selectable::Select() {
  if (EventSystem* system = EventSystem::current()) system->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (IsInteractable()) {
    if (EventSystem* system = eventData.eventSystem()) system->SetSelectedGameObject(&gameObject());
  }
  // Recorded even when the widget is not interactable; currentSelectionState tests for Disabled
  // first, so the press does not show then.
  pointerDown_ = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  pointerDown_ = false;
  RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  RefreshState();
}

void Selectable::Awake() {
  // A graphic assigned before Awake is kept; otherwise one on the same object is used.
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshState(); }

void Selectable::OnDisable() {
  pointerInside_ = false;
  pointerDown_ = false;
  if (hasSelection_) {
    hasSelection_ = false;
    EventSystem* system = EventSystem::current();
    // The selection is cleared only if it is still this object, so disabling this widget cannot
    // deselect another that has taken over.
    if (system && system->currentSelectedGameObject() == &gameObject()) system->SetSelectedGameObject(nullptr);
  }
  RefreshState();
}

// A change in a CanvasGroup above calls nothing here, so the state is polled each frame.
void Selectable::LateUpdate() { RefreshState(); }

void Selectable::OnCloned(const CloneMap& map) {
  // Looked up in the clone map so that the copy can tint its own graphic instead of the
  // original's.
  targetGraphic_ = map.Map(targetGraphic_.Get());
  // A copy is neither pressed, hovered nor selected.
  pointerInside_ = false;
  pointerDown_ = false;
  hasSelection_ = false;
}

}  // namespace leapgrid
