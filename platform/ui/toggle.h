// An on/off switch: a left click while interactable flips isOn and tells
// onValueChanged. `graphic` (the checkmark) is shown while on, through its
// renderer alpha.
#pragma once

#include "platform/core/handle.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace leapgrid {

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  // Tells onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* graphic);

  UiEvent<bool> onValueChanged;

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = true;
  Handle<Graphic> graphic_;
};

}  // namespace leapgrid
