// The events a UI component can receive. A component takes part by deriving
// from the handler of each event it wants, beside Component:
//
//   class Knob : public Component, public PointerDownHandler { ... };
//
// The event system calls a handler only while its component is active and
// enabled. Pointer events go to the object under the pointer or the nearest
// object above it that has a handler (see event_system.h); key and text
// events go to the selected object.
#pragma once

#include "platform/input/input_event.h"
#include "platform/ui/event_data.h"

namespace leapgrid {

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void OnDrop(PointerEventData& eventData) = 0;
};

class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect(BaseEventData& eventData) = 0;
};

class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};

// The mouse wheel over the object (or the nearest object above it that
// handles it): eventData.scrollDelta in lines, y positive turned away.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Keys going down and typed text, for the selected object (a text input).
class KeyInputHandler {
 public:
  virtual ~KeyInputHandler() = default;
  virtual void OnKeyInput(const InputEvent& event) = 0;
};

}  // namespace leapgrid
