// Routes the frame's pointer, key and text input to the UI.
//
// One EventSystem component in a scene; the most recently enabled one is
// current() and does the routing, in the frame's input stage right after
// the Input of its engine has polled (kEventSystemOrder). Every event of the
// frame is routed in arrival order, so a press and release inside one frame
// still make a click.
//
// Pointer routing, per pointer (the mouse's buttons, each finger):
//   - The target is the top-most raycast hit under the pointer (ui_raycast.h:
//     later siblings and deeper children on top; inactive objects, graphics
//     that are no raycast target, collapsed (scale 0) rectangles and
//     subtrees of a CanvasGroup with blocksRaycasts off are skipped). A
//     full-screen transparent image is a hit like any other, so it blocks
//     everything below it.
//   - PointerEnter / PointerExit follow the hierarchy under the pointer.
//   - Down: the selection is cleared unless the target (or an object above
//     it) is selectable; PointerDown goes to the first object from the target
//     upwards that handles it. That object, or lacking one the first click
//     handler, becomes pointerPress.
//   - Up: PointerUp goes to pointerPress wherever the pointer now is; the
//     click follows when the click handler under the pointer is that same
//     object and no drag took the press over.
//   - Drag: the first drag handler above the pressed object gets BeginDrag
//     once the pointer has moved pixelDragThreshold pixels (at once when a
//     handler cleared useDragThreshold), Drag on every move, EndDrag at
//     release, and the object under the pointer gets Drop.
// Keys going down and text go to the selected object's KeyInputHandlers.
//
// Disabling the event system releases every held pointer without a click.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/input/input_event.h"
#include "platform/ui/event_data.h"
#include "platform/ui/raycast_result.h"

namespace leapgrid {

class EventSystem : public Component {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem&) = delete;
  ~EventSystem() override;

  // The event system that routes input, or null when none is enabled.
  static EventSystem* current();

  // Pixels a pressed pointer must move before a drag begins.
  int pixelDragThreshold = 10;

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Sends Deselect to the old selection and Select to the new one. A call
  // made from inside one of those handlers is refused (logged).
  void SetSelectedGameObject(GameObject* selected);

  // Every UI graphic at `screenPoint`, top-most first.
  void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
  // True while the pointer is over a UI object.
  bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;

  // Routes one event. The frame routes the Input's events through this;
  // tests may call it directly.
  void ProcessEvent(const InputEvent& event);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PointerRecord {
    explicit PointerRecord(EventSystem* system) : data(system) {}
    PointerEventData data;
    bool held = false;
  };

  void ProcessFrame();
  PointerRecord* FindRecord(int pointerId, PointerButton button);
  PointerRecord& GetRecord(int pointerId, PointerButton button, Vector2 position);
  void RemoveRecord(const PointerRecord& record);
  RaycastResult TopHit(Vector2 position);
  void MoveTo(PointerRecord& record, Vector2 position, const RaycastResult& hit);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
  void Press(PointerRecord& record);
  void ProcessDrag(PointerRecord& record);
  void Release(PointerRecord& record, bool allowClick);

  Engine::SystemId system_{};
  bool registered_ = false;
  ObjectHandle selected_;
  bool selecting_ = false;
  std::vector<std::unique_ptr<PointerRecord>> pointers_;
  std::vector<RaycastResult> hits_;
};

}  // namespace leapgrid
