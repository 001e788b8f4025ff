/*
 * Keeps an on/off value: both setters and the left click end in Set, which stores the value,
 * updates the checkmark and then, if asked, tells the listeners.
 */
#include "platform/ui/toggle.h"

#include "platform/core/clone_map.h"

namespace leapgrid {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  // The value is stored before listeners run, so one that sets the same value again stops here
  // instead of looping.
  if (isOn_ == on) return;
  isOn_ = on;
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.Get()) g->SetRendererAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  graphic_ = map.Map(graphic_.Get());
}

}  // namespace leapgrid
