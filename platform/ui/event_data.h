// What event handlers are told.
//
// A PointerEventData lives as long as its pointer (the mouse, a finger) is
// tracked and is updated for every event of that pointer, so a handler can
// compare the current position with where the press began. Object fields are
// handles: an object destroyed since reads as null.
#pragma once

#include <vector>

#include "platform/base/vector.h"
#include "platform/core/handle.h"
#include "platform/input/input_event.h"
#include "platform/ui/raycast_result.h"

namespace leapgrid {

class EventSystem;

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system) : eventSystem_(system) {}
  virtual ~BaseEventData() = default;

  EventSystem* eventSystem() const { return eventSystem_; }
  // A handler marks the event as dealt with; handlers further on may check.
  void Use() { used_ = true; }
  bool used() const { return used_; }
  void Reset() { used_ = false; }

 private:
  EventSystem* eventSystem_;
  bool used_ = false;
};

class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  int pointerId = kMousePointerId;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  // Movement since the previous event of this pointer.
  Vector2 delta;
  Vector2 pressPosition;
  // The wheel's turn in lines during a scroll event (y positive away), else zero.
  Vector2 scrollDelta;

  // The object the pointer is over (the top-most hit), and the hierarchy
  // above it that has received PointerEnter.
  ObjectHandle pointerEnter;
  std::vector<ObjectHandle> hovered;
  // The object that handled PointerDown (or, lacking one, the click
  // handler above the pressed object); it receives PointerUp and the click.
  ObjectHandle pointerPress;
  // The object hit at the press, whether it handled anything or not.
  ObjectHandle rawPointerPress;
  // The previous pointerPress.
  ObjectHandle lastPress;
  // The drag handler above the pressed object.
  ObjectHandle pointerDrag;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool eligibleForClick = false;
  bool dragging = false;
  // False: a drag starts with the first movement rather than after the
  // event system's pixelDragThreshold (set by a handler of
  // InitializePotentialDrag, as a slider does).
  bool useDragThreshold = true;
  // Presses on the same object within 0.3 s of real time count up.
  int clickCount = 0;
  float clickTime = 0.0f;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

}  // namespace leapgrid
