// A view that scrolls its content up and down inside its own rectangle, for
// text longer than its frame (a comment thread). The mouse wheel over it, a
// drag of the content (mouse or finger) and, once a press has selected the
// view, the keys Up, Down, PageUp, PageDown, Home and End move the content,
// never past either end.
//
// Set-up: give the view's object a RectMask2D so the content shows only
// inside, and its pivot at its top edge; the content is a child with its
// anchors and pivot at its top edge, so its local y is how far it is
// scrolled down (0: the top; anyone may move it back there). The content's
// height is its rectangle's height: who fills the content sets it.
#pragma once

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/rect_transform.h"

namespace leapgrid {


class ScrollRect : public Component,
                   public PointerDownHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler,
                   public KeyInputHandler {
 public:
  // Canvas units one wheel line or one arrow key moves the content.
  float scrollSensitivity = 60.0f;
  // Share of the view's height one PageUp or PageDown moves.
  static constexpr float kPageShare = 0.9f;

  void SetContent(RectTransform* content) { content_ = content; }
  RectTransform* content() const { return content_.Get(); }

  // How far the content is scrolled down from its top, 0..MaxOffset().
  float Offset() const;
  float MaxOffset() const;
  // Clamped to 0..MaxOffset().
  void SetOffset(float offset);
  void ScrollBy(float distance) { SetOffset(Offset() + distance); }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void OnKeyInput(const InputEvent& event) override;

 private:
  float ViewHeight() const;
  // A screen point's height in the view's rectangle; false when it maps nowhere.
  bool PointerY(Vector2 screenPoint, float& y) const;

  Handle<RectTransform> content_;
  float dragStartY_ = 0.0f;
  float dragStartOffset_ = 0.0f;
  bool dragging_ = false;
};

}  // namespace leapgrid
