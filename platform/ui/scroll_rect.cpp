/*
 * Scrolls a content rectangle vertically by moving its Transform, whose local y is the scroll
 * offset itself, with 0 as the start. No second copy of the offset is kept, so whatever else moves
 * the content is picked up by the next read. A drag remembers its starting pointer height and
 * offset from OnBeginDrag until OnEndDrag.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace leapgrid {

float ScrollRect::ViewHeight() const {
  const RectTransform* view = gameObject().GetComponent<RectTransform>();
  return view ? view->rect().height : 0.0f;
}

// Content 500 high in a view of 200 can move by 300. Content that fits gives 0, never a negative
// value, which keeps the bounds in SetOffset's clamp in order.
float ScrollRect::MaxOffset() const {
  const RectTransform* content = content_.Get();
  return content ? std::max(0.0f, content->rect().height - ViewHeight()) : 0.0f;
}

float ScrollRect::Offset() const {
  const RectTransform* content = content_.Get();
  return content ? content->transform().localPosition().y : 0.0f;
}

// Writes the Transform directly; the content's RectTransform adopts that as its anchored position,
// so a layout step does not undo the scroll.
void ScrollRect::SetOffset(float offset) {
  RectTransform* content = content_.Get();
  if (!content) return;
  Transform& transform = content->transform();
  const Vector3 at = transform.localPosition();
  transform.SetLocalPosition(Vector3(at.x, std::clamp(offset, 0.0f, MaxOffset()), at.z));
}

// Measures in the view's space, not the content's: the content moves during a drag and would shift
// its own reference. On false, y is left unchanged.
bool ScrollRect::PointerY(Vector2 screenPoint, float& y) const {
  const RectTransform* view = gameObject().GetComponent<RectTransform>();
  if (!view) return false;
  const Canvas* canvas = FindCanvas(gameObject());
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, screenPoint,
                                                               canvas ? canvas->eventCamera() : nullptr, local)) {
    return false;
  }
  y = local.y;
  return true;
}

void ScrollRect::OnPointerDown(PointerEventData& eventData) {
  // A press selects the view, so the keys reach it.
  if (EventSystem* system = eventData.eventSystem()) system->SetSelectedGameObject(&gameObject());
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  // From where the press was, so the way to the drag threshold counts too.
  dragging_ = PointerY(eventData.pressPosition, dragStartY_);
  // Together with the start height this fixes the drag's origin. If the press could not be mapped,
  // dragging_ is false and OnDrag does nothing.
  dragStartOffset_ = Offset();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  // The offset is worked out from the origin each time, not added up: starting at height 50 with
  // offset 100, a pointer at 80 gives 130. Movement past either end is thus not accumulated.
  float y = 0.0f;
  // Dragging up pulls the content up, towards its end.
  if (dragging_ && PointerY(eventData.position, y)) SetOffset(dragStartOffset_ + (y - dragStartY_));
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  (void)eventData;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  // The wheel turned away from the player goes back towards the top.
  ScrollBy(-eventData.scrollDelta.y * scrollSensitivity);
  eventData.Use();
}

// Page steps use the view height at the moment of the press, so they follow a resized view.
void ScrollRect::OnKeyInput(const InputEvent& event) {
  if (event.type != InputEvent::Type::KeyDown) return;
  switch (event.key) {
    case KeyCode::DownArrow:
      ScrollBy(scrollSensitivity);
      break;
    case KeyCode::UpArrow:
      ScrollBy(-scrollSensitivity);
      break;
    case KeyCode::PageDown:
      ScrollBy(ViewHeight() * kPageShare);
      break;
    case KeyCode::PageUp:
      ScrollBy(-ViewHeight() * kPageShare);
      break;
    case KeyCode::Home:
      SetOffset(0.0f);
      break;
    case KeyCode::End:
      SetOffset(MaxOffset());
      break;
    default:
      break;
  }
}

}  // namespace leapgrid
