/*
 * Maps between a value in a range, a 0 to 1 position and anchors on the fill and handle. Value
 * changes from code and from the pointer meet in Set, which clamps, stores, redraws and then
 * notifies. Pointer input passes through UpdateDrag, which turns a screen point into a position
 * along the slider, and reaches Set by way of SetNormalizedValue.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/clone_map.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform_utility.h"

namespace leapgrid {

float Slider::Clamp(float value) const {
  // std::clamp needs its bounds in order, while the range may run backwards: with 5 to -5, a value
  // of 7 becomes 5.
  float v = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
  // NaN would pass through the clamp and, being unequal to itself, would count as a change every
  // time.
  if (std::isnan(value)) return;
  float clamped = Clamp(value);
  // Compares the clamped value, so pushing further past an end neither redraws nor notifies.
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  // Comes last, so listeners find the new value and visuals in place.
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float value) {
  if (std::isnan(value)) return;
  minValue_ = value;
  Set(value_, true);
  // Set skips the redraw when the value stands, yet its position may have moved: 0.5 lies halfway
  // in 0 to 1 but at 0.05 in 0 to 10.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  if (std::isnan(value)) return;
  maxValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0.0f;
  // Both differences change sign in a backwards range, so the ratio still holds: 2.5 in 5 to -5
  // gives -2.5 / -10 = 0.25.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  if (std::isnan(normalized)) return;
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  // Anchors count from the left or bottom, so a reversed slider mirrors the position. At 0.25
  // running right to left, the fill spans 0.75 to 1 and the handle sits at 0.75.
  float at = reversed() ? 1.0f - n : n;
  auto setAxis = [this](Vector2& v, float value) { (axis() == 0 ? v.x : v.y) = value; };
  if (RectTransform* fill = fillRect_.Get()) {
    Vector2 low = Vector2::zero();
    Vector2 high = Vector2::one();
    if (reversed()) {
      setAxis(low, at);
    } else {
      setAxis(high, at);
    }
    fill->SetAnchors(low, high);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vector2 low = Vector2::zero();
    Vector2 high = Vector2::one();
    // Equal anchors along the axis pin the handle to a point, while on the other axis it stretches
    // across its parent.
    setAxis(low, at);
    setAxis(high, at);
    handle->SetAnchors(low, high);
  }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* area = nullptr;
  if (RectTransform* fill = fillRect_.Get()) area = fill->parentRect();
  if (!area) {
    if (RectTransform* handle = handleRect_.Get()) area = handle->parentRect();
  }
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  Canvas* canvas = FindCanvas(gameObject());
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                               canvas ? canvas->eventCamera() : nullptr, local)) {
    return;
  }
  Rect r = area->rect();
  float length = axis() == 0 ? r.width : r.height;
  if (length <= 0.0f) return;
  // Subtracting the rectangle's own origin makes the result independent of the pivot: 50 units
  // into a length of 200 gives 0.25.
  float n = std::clamp((axis() == 0 ? local.x - r.x : local.y - r.y) / length, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // The base runs first, so the widget is selected and marked pressed before listeners hear of the
  // new value.
  Selectable::OnPointerDown(eventData);
  if (eventData.button == PointerButton::Left && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the stored value into line with the range and rounding without telling listeners; the
  // redraw below is needed even when nothing changed.
  Set(value_, false);
  UpdateVisuals();
}

void Slider::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  fillRect_ = map.Map(fillRect_.Get());
  handleRect_ = map.Map(handleRect_.Get());
}

}  // namespace leapgrid
