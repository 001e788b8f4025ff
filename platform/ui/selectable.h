// The base of every widget the player operates: buttons, toggles, sliders,
// drop-downs and text inputs.
//
// interactable is the widget's own switch; IsInteractable() also asks the
// CanvasGroups above it. A widget that is not interactable still receives
// the pointer (it blocks what lies below it) but does nothing.
//
// The widget's state (normal, highlighted under the mouse, pressed,
// selected, disabled) tints targetGraphic through its renderer colour with
// the matching entry of `colors`; the tint is refreshed on every change the
// widget sees and once per frame after LateUpdate, so a CanvasGroup switched
// off is shown as disabled from then on. A pressed widget becomes the event
// system's selection.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/color.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"

namespace leapgrid {

class EventSystem;

struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1.0f};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color selectedColor{0.961f, 0.961f, 0.961f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Own flag, every CanvasGroup above, and active and enabled.
  bool IsInteractable() const;

  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* graphic);
  Transition transition = Transition::ColorTint;
  ColorBlock colors;

  SelectionState currentSelectionState() const;
  // Makes this the event system's selection.
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 protected:
  // Subclasses that override these call the base version.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;

  bool isPointerDown() const { return pointerDown_; }
  void RefreshState();

 private:
  bool interactable_ = true;
  Handle<Graphic> targetGraphic_;
  mutable CanvasGroupChain groups_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace leapgrid
