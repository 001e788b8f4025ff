// A value between minValue and maxValue set by pressing or dragging along
// the slider, or by code (a count-down bar driven by a tween).
//
// The value is always clamped to the range (minValue may exceed maxValue:
// the slider then runs backwards) and rounded when wholeNumbers is set;
// onValueChanged runs whenever the stored value changes, also when a new
// range moves it. A value that is not a number is refused.
//
// fillRect and handleRect, when set, are children placed along the slider
// by their anchors: the fill spans from the start to the value, the handle
// sits at the value. Pointer positions are measured on the fill's parent
// (or the handle's, else the slider itself).
#pragma once

#include "platform/core/handle.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace leapgrid {

class Slider : public Selectable,
               public InitializePotentialDragHandler,
               public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  void SetMinValue(float value);
  void SetMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // Position of the value in the range, 0 to 1 (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  RectTransform* fillRect() const { return fillRect_.Get(); }
  RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetFillRect(RectTransform* rect);
  void SetHandleRect(RectTransform* rect);

  UiEvent<float> onValueChanged;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Set(float value, bool notify);
  float Clamp(float value) const;
  bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  Direction direction_ = Direction::LeftToRight;
  Handle<RectTransform> fillRect_;
  Handle<RectTransform> handleRect_;
};

}  // namespace leapgrid
