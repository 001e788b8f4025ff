/*
 * Turns the frame's input events into calls on UI handlers, keeping one tracked record per pointer
 * id and button between events. For a pointer event, ProcessEvent raycasts, moves the record to
 * the new position and hit, and only then presses, drags or releases, because those steps read
 * what the record holds. Hover, press, click count and drag state live in the record's event data,
 * which is also what pointer handlers receive. Key and text events need no raycast and go to the
 * selected object. Enabled systems share one list, and the last entry does the routing.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <string>

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/ui_raycast.h"

namespace leapgrid {
namespace {

using ExecuteEvents::Execute;
using ExecuteEvents::ExecuteHierarchy;
using ExecuteEvents::GetEventHandler;

// Measured from press to press, with the limit itself excluded.
constexpr float kDoubleClickSeconds = 0.3f;

// Kept in the order of enabling, so with A then B enabled B routes, and disabling B hands the
// routing back to A.
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> systems;
  return systems;
}

// Walks up from `a` and returns the first object that is also `b` or above `b`, so either argument
// can itself be the result. Null when one is null or the two share no ancestor.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* x = &a->transform(); x; x = x->parent()) {
    for (Transform* y = &b->transform(); y; y = y->parent()) {
      if (x == y) return &x->gameObject();
    }
  }
  return nullptr;
}

// Compares squares to avoid a root: with threshold 10, a move of 5 px gives 25 < 100 and no drag,
// while 20 px gives 400 and starts one. Reaching the threshold exactly is enough.
bool ShouldStartDrag(Vector2 pressPosition, Vector2 position, float threshold, bool useThreshold) {
  return !useThreshold || (pressPosition - position).sqrMagnitude() >= threshold * threshold;
}

}  // namespace

EventSystem::~EventSystem() {
  auto& systems = Enabled();
  systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

EventSystem* EventSystem::current() {
  auto& systems = Enabled();
  return systems.empty() ? nullptr : systems.back();
}

void EventSystem::OnEnable() {
  Enabled().push_back(this);
  system_ = engine().AddSystem(FramePhase::Input, "event system", [this] { ProcessFrame(); }, kEventSystemOrder);
  registered_ = true;
}

// Held pointers are released before their exits are sent, and the selection is cleared while this
// system is still in the enabled list, so handlers called here run before the routing passes to
// another system.
void EventSystem::OnDisable() {
  for (auto& record : pointers_) {
    if (record->held) Release(*record, false);
    HandleEnterExit(record->data, nullptr);
  }
  pointers_.clear();
  SetSelectedGameObject(nullptr);
  // The registered callback captures `this`, so it has to go before the component does.
  if (registered_) engine().RemoveSystem(system_);
  registered_ = false;
  auto& systems = Enabled();
  systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

void EventSystem::ProcessFrame() {
  // Every enabled system has its own frame callback; without this check one input event would be
  // routed once per system.
  if (current() != this) return;
  Input* input = Input::Of(engine());
  if (!input) return;
  for (const InputEvent& e : input->events()) ProcessEvent(e);
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  if (selecting_) {
    log::Error("Attempting to select " + (selected ? selected->name() : std::string("nothing")) +
               " while already selecting an object.");
    return;
  }
  GameObject* old = selected_.Get();
  if (old == selected) return;
  // Stays set across both handler calls, so a nested call ends in the error above. The Deselect
  // handler still sees the old selection and the Select handler already sees the new one.
  selecting_ = true;
  BaseEventData data(this);
  Execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(data); });
  selected_ = selected;
  Execute<SelectHandler>(selected, [&](SelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
  leapgrid::RaycastAll(engine(), screenPoint, out);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (const auto& record : pointers_) {
    if (record->data.pointerId == pointerId && record->data.pointerEnter.Get()) return true;
  }
  return false;
}

// The button is part of the key: the left and right mouse buttons have separate press and drag
// states.
EventSystem::PointerRecord* EventSystem::FindRecord(int pointerId, PointerButton button) {
  for (auto& record : pointers_) {
    if (record->data.pointerId == pointerId && record->data.button == button) return record.get();
  }
  return nullptr;
}

// A new record starts at the event's own position, so the MoveTo that follows yields a zero delta
// instead of a jump from the origin. Records are held by unique_ptr, so the reference stays valid
// when the vector grows.
EventSystem::PointerRecord& EventSystem::GetRecord(int pointerId, PointerButton button, Vector2 position) {
  if (PointerRecord* found = FindRecord(pointerId, button)) return *found;
  auto record = std::make_unique<PointerRecord>(this);
  record->data.pointerId = pointerId;
  record->data.button = button;
  record->data.position = position;
  record->data.pressPosition = position;
  pointers_.push_back(std::move(record));
  return *pointers_.back();
}

// Matches by address and destroys the record; the caller's reference is dead afterwards.
void EventSystem::RemoveRecord(const PointerRecord& record) {
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [&](const auto& r) { return r.get() == &record; }),
                  pointers_.end());
}

// Returns a copy, because the shared hits_ buffer is refilled by the next raycast. With no hit the
// result is a default one.
RaycastResult EventSystem::TopHit(Vector2 position) {
  RaycastAll(position, hits_);
  return hits_.empty() ? RaycastResult{} : hits_.front();
}

void EventSystem::ProcessEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::PointerDown: {
      RaycastResult hit = TopHit(e.position);
      PointerRecord& record = GetRecord(e.pointerId, e.button, e.position);
      // A press while already pressed: the backend lost a release.
      if (record.held) Release(record, false);
      MoveTo(record, e.position, hit);
      Press(record);
      return;
    }
    case InputEvent::Type::PointerMove: {
      RaycastResult hit = TopHit(e.position);
      bool tracked = false;
      // One move updates every button record of this pointer, but only held ones can drag.
      for (size_t i = 0; i < pointers_.size(); ++i) {
        PointerRecord& record = *pointers_[i];
        if (record.data.pointerId != e.pointerId) continue;
        tracked = true;
        MoveTo(record, e.position, hit);
        if (record.held) ProcessDrag(record);
      }
      // The mouse hovers without a button held; fingers exist only while down.
      if (!tracked && e.pointerId == kMousePointerId) {
        MoveTo(GetRecord(e.pointerId, PointerButton::Left, e.position), e.position, hit);
      }
      return;
    }
    case InputEvent::Type::PointerUp:
    case InputEvent::Type::PointerCancel: {
      PointerRecord* record = FindRecord(e.pointerId, e.button);
      // A release without a tracked press is dropped, for example after disabling has cleared the
      // records.
      if (!record || !record->held) return;
      RaycastResult hit = TopHit(e.position);
      MoveTo(*record, e.position, hit);
      // Runs before the release so that a pointer which jumped past the threshold with no move
      // event between still starts its drag, and a drag under way gets the last movement.
      ProcessDrag(*record);
      Release(*record, e.type == InputEvent::Type::PointerUp);
      // A finger's record ends with its touch, so its next tap counts from 1. The mouse record
      // stays, keeping the hover, lastPress and clickTime that a double click needs.
      if (e.pointerId != kMousePointerId) {
        HandleEnterExit(record->data, nullptr);
        RemoveRecord(*record);
      }
      return;
    }
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::Text:
    case InputEvent::Type::Composition:
      Execute<KeyInputHandler>(selected_.Get(), [&](KeyInputHandler& h) { h.OnKeyInput(e); });
      return;
    case InputEvent::Type::KeyUp:
      return;
    case InputEvent::Type::Scroll: {
      RaycastResult hit = TopHit(e.position);
      PointerRecord& record = GetRecord(kMousePointerId, PointerButton::Left, e.position);
      MoveTo(record, e.position, hit);
      record.data.scrollDelta = e.scroll;
      record.data.Reset();
      ExecuteHierarchy<ScrollHandler>(hit.gameObject.Get(), [&](ScrollHandler& h) { h.OnScroll(record.data); });
      // The same record serves later moves and presses, which must not see an old wheel turn.
      record.data.scrollDelta = Vector2::zero();
      return;
    }
  }
}

// The delta has to be taken before the position is overwritten: from (50, 50) to (70, 50) it is
// (20, 0). Only the left button's record tracks hover, otherwise an object would hear Enter and
// Exit once per tracked button.
void EventSystem::MoveTo(PointerRecord& record, Vector2 position, const RaycastResult& hit) {
  PointerEventData& d = record.data;
  d.delta = position - d.position;
  d.position = position;
  d.pointerCurrentRaycast = hit;
  if (d.button == PointerButton::Left) HandleEnterExit(d, hit.gameObject.Get());
}

// Sends Exit from the old object up to the common ancestor, then Enter from the new object up to
// it, leaving the ancestor and those above it undisturbed. Moving from a child onto its parent
// thus sends only the child's Exit.
void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
  GameObject* old = d.pointerEnter.Get();
  if (!newEnter || !old) {
    // With no old object, or one destroyed since, there is no chain to climb, so the stored list
    // tells who still needs an Exit. It is moved out first so that the loop does not iterate over
    // the live list.
    std::vector<ObjectHandle> hovered = std::move(d.hovered);
    d.hovered.clear();
    for (const ObjectHandle& h : hovered) {
      d.Reset();
      Execute<PointerExitHandler>(h.Get(), [&](PointerExitHandler& x) { x.OnPointerExit(d); });
    }
    if (!newEnter) {
      d.pointerEnter = {};
      return;
    }
  }
  if (old == newEnter) return;

  GameObject* common = FindCommonRoot(old, newEnter);
  if (old) {
    for (Transform* t = &old->transform(); t; t = t->parent()) {
      GameObject* o = &t->gameObject();
      if (o == common) break;
      d.Reset();
      Execute<PointerExitHandler>(o, [&](PointerExitHandler& x) { x.OnPointerExit(d); });
      std::erase(d.hovered, ObjectHandle(o));
    }
  }
  d.pointerEnter = newEnter;
  for (Transform* t = &newEnter->transform(); t; t = t->parent()) {
    GameObject* o = &t->gameObject();
    if (o == common) break;
    d.Reset();
    Execute<PointerEnterHandler>(o, [&](PointerEnterHandler& x) { x.OnPointerEnter(d); });
    d.hovered.push_back(o);
  }
}

// Expects MoveTo to have run, since target and press position come from the record. The flags are
// reset before any handler runs, so a handler's change to useDragThreshold lasts for this press.
void EventSystem::Press(PointerRecord& record) {
  PointerEventData& d = record.data;
  d.eligibleForClick = true;
  d.delta = Vector2::zero();
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  record.held = true;

  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  // Only clears: a press on the selected object keeps it, and a press on another selectable one
  // drops the old selection here without choosing the new.
  if (GetEventHandler<SelectHandler>(over) != selected_.Get()) SetSelectedGameObject(nullptr);

  d.Reset();
  GameObject* pressed = ExecuteHierarchy<PointerDownHandler>(over, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
  if (!pressed) pressed = GetEventHandler<PointerClickHandler>(over);

  float now = engine().time().unscaledTime();
  // Because clickTime moves with each press, presses on one object at 0, 0.2 and 0.4 s count 1, 2
  // and 3. A null target or a different object restarts at 1.
  if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < kDoubleClickSeconds) {
    ++d.clickCount;
  } else {
    d.clickCount = 1;
  }
  d.clickTime = now;
  d.pointerPress = pressed;
  d.rawPointerPress = over;

  GameObject* drag = GetEventHandler<DragHandler>(over);
  d.pointerDrag = drag;
  if (drag) {
    d.Reset();
    Execute<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(d);
    });
  }
}

// Called on moves of a held pointer and before a release. Without a live drag handler it does
// nothing and the press stays a click candidate.
void EventSystem::ProcessDrag(PointerRecord& record) {
  PointerEventData& d = record.data;
  GameObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging && ShouldStartDrag(d.pressPosition, d.position, static_cast<float>(pixelDragThreshold),
                                     d.useDragThreshold)) {
    d.Reset();
    Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
  }
  if (!d.dragging) return;
  // The drag takes the press over: the pressed object is released, no click.
  GameObject* pressed = d.pointerPress.Get();
  // When one object handles both the press and the drag, it keeps the press and may still be
  // clicked at release.
  if (pressed && pressed != drag) {
    d.Reset();
    Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.lastPress = pressed;
    d.pointerPress = {};
    d.rawPointerPress = {};
  }
  if (d.IsPointerMoving()) {
    d.Reset();
    Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(d); });
  }
}

// Order matters to handlers: Up, then Click or Drop, then EndDrag. A drop is sent only when no
// click was, and neither is sent when `allowClick` is false, as for a cancelled pointer.
void EventSystem::Release(PointerRecord& record, bool allowClick) {
  PointerEventData& d = record.data;
  record.held = false;
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  GameObject* pressed = d.pointerPress.Get();
  d.Reset();
  Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(d); });

  GameObject* drag = d.pointerDrag.Get();
  bool wasDragging = d.dragging && drag;
  if (allowClick) {
    GameObject* clickHandler = GetEventHandler<PointerClickHandler>(over);
    if (pressed && pressed == clickHandler && d.eligibleForClick) {
      d.Reset();
      Execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
    } else if (wasDragging) {
      d.Reset();
      ExecuteHierarchy<DropHandler>(over, [&](DropHandler& h) { h.OnDrop(d); });
    }
  }
  d.eligibleForClick = false;
  // Kept for the next press's click count; a press that hit no handler leaves the earlier value.
  if (pressed) d.lastPress = pressed;
  d.pointerPress = {};
  d.rawPointerPress = {};
  if (wasDragging) {
    d.Reset();
    Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(d); });
  }
  d.dragging = false;
  d.pointerDrag = {};
}

}  // namespace leapgrid
