// Runs listeners for chosen events of its object: a list of entries, each an
// event type and the listeners to run when that event reaches the object.
//
// An EventTrigger takes every event it can (it is a handler of each type
// below), so it also catches presses, clicks and drags for its object even
// without entries for them; a scene image that paints on pointer down and
// stops on pointer up therefore also receives the release when the pointer
// has left it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_event.h"

namespace leapgrid {

class GameObject;

enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Select = 9,
  Deselect = 10,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
};

class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public DropHandler,
                     public SelectHandler,
                     public DeselectHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    UiEvent<BaseEventData&> callback;
  };

  EventTrigger() = default;
  // A copy starts without entries: their listeners belong to the original.
  EventTrigger(const EventTrigger& other) : Component(other) {}

  // Entries in order; every entry of the event's type runs, in this order.
  // Shared so that a listener may change the list while its entry runs.
  std::vector<std::shared_ptr<Entry>> triggers;

  // Appends an entry of `type` with `callback` as its only listener.
  Entry& AddEntry(EventTriggerType type, std::function<void(BaseEventData&)> callback);
  // Removes every entry of `type`.
  void RemoveEntries(EventTriggerType type);

  // The target's trigger (added when it has none) ends up with exactly one
  // entry of `type`, running only `callback`: earlier entries of that type
  // are removed, the new one is appended.
  static void AddTrigger(GameObject& target, EventTriggerType type, std::function<void(BaseEventData&)> callback);

  void OnPointerEnter(PointerEventData& eventData) override { Run(EventTriggerType::PointerEnter, eventData); }
  void OnPointerExit(PointerEventData& eventData) override { Run(EventTriggerType::PointerExit, eventData); }
  void OnPointerDown(PointerEventData& eventData) override { Run(EventTriggerType::PointerDown, eventData); }
  void OnPointerUp(PointerEventData& eventData) override { Run(EventTriggerType::PointerUp, eventData); }
  void OnPointerClick(PointerEventData& eventData) override { Run(EventTriggerType::PointerClick, eventData); }
  void OnInitializePotentialDrag(PointerEventData& eventData) override {
    Run(EventTriggerType::InitializePotentialDrag, eventData);
  }
  void OnBeginDrag(PointerEventData& eventData) override { Run(EventTriggerType::BeginDrag, eventData); }
  void OnDrag(PointerEventData& eventData) override { Run(EventTriggerType::Drag, eventData); }
  void OnEndDrag(PointerEventData& eventData) override { Run(EventTriggerType::EndDrag, eventData); }
  void OnDrop(PointerEventData& eventData) override { Run(EventTriggerType::Drop, eventData); }
  void OnSelect(BaseEventData& eventData) override { Run(EventTriggerType::Select, eventData); }
  void OnDeselect(BaseEventData& eventData) override { Run(EventTriggerType::Deselect, eventData); }

 private:
  void Run(EventTriggerType type, BaseEventData& eventData);
};

}  // namespace leapgrid
