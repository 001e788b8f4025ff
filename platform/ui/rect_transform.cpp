/*
 * Derives each rectangle's size from its parent's on demand, so no size is cached, and keeps the
 * Transform's local position in step with the anchors. Most setters follow one order: Adopt takes
 * in a direct move of the Transform, then the field changes, then Write stores the new place. Two
 * fields tie these steps together: lastWritten_ and written_ let a later call tell a direct move
 * from the layout's own writing.
 */
#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace leapgrid {

RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Recurses up to the first ancestor without a RectTransform, so a parent's resize shows here at
// once. With a 400 x 200 parent, anchors (0, 0) and (1, 1) and a sizeDelta of (-20, -40), the size
// is 380 x 160, and a centred pivot puts the lower-left corner at (-190, -80).
Rect RectTransform::rect() const {
  RectTransform* parent = parentRect();
  Vector2 parentSize = parent ? parent->rect().size() : Vector2::zero();
  Vector2 size = Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The pivot's place in the anchor area, in the parent's local space. When the anchors are equal,
// low and high coincide and the pivot has no effect.
Vector2 RectTransform::AnchorReference() const {
  RectTransform* parent = parentRect();
  if (!parent) return Vector2::zero();
  Rect p = parent->rect();
  Vector2 low = p.min() + Scale(p.size(), anchorMin_);
  Vector2 high = p.min() + Scale(p.size(), anchorMax_);
  return low + Scale(high - low, pivot_);
}

// A local position that differs from the last written one counts as a direct move. If only the
// parent's size changed, the two still match and the stored anchored position stands, which is
// what makes a child follow its anchors.
Vector2 RectTransform::CurrentAnchoredPosition(Vector2 reference) const {
  Vector3 local = transform().localPosition();
  if (written_ && (local.x != lastWritten_.x || local.y != lastWritten_.y)) return local.xy() - reference;
  return anchoredPosition_;
}

Vector2 RectTransform::anchoredPosition() const { return CurrentAnchoredPosition(AnchorReference()); }

void RectTransform::Adopt() { anchoredPosition_ = CurrentAnchoredPosition(AnchorReference()); }

// Changes x and y only; the local z is kept.
void RectTransform::Write() {
  Vector2 target = AnchorReference() + anchoredPosition_;
  Transform& t = transform();
  Vector3 local = t.localPosition();
  if (local.x != target.x || local.y != target.y) t.SetLocalPosition({target.x, target.y, local.z});
  lastWritten_ = target;
  written_ = true;
}

void RectTransform::UpdateTransform() {
  Adopt();
  Write();
}

// The canvas goes first because its placement can change the size that the anchors below it are
// resolved against.
void RectTransform::UpdateChain() {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  // A screen canvas at the top follows the screen first.
  auto* canvas = chain.back()->GetComponent<Canvas>();
  if (canvas && canvas->enabled()) canvas->UpdatePlacement();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->UpdateTransform();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
  Adopt();
  anchorMin_ = anchor;
  Write();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
  Adopt();
  anchorMax_ = anchor;
  Write();
}

// Adopt has to come before the anchors change: a pending direct move must be measured against the
// old reference point, or it would turn into a different anchored position.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Adopt();
  anchorMin_ = min;
  anchorMax_ = max;
  Write();
}

void RectTransform::SetPivot(Vector2 pivot) {
  Adopt();
  pivot_ = pivot;
  Write();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
  Adopt();
  sizeDelta_ = sizeDelta;
  Write();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  anchoredPosition_ = position;
  Write();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Scale(sizeDelta_, Vector2::one() - pivot_); }

// Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and position
// 0 on an axis, raising the offset from -50 to -30 gives size 80 and position 10, so offsetMax
// stays 50.
void RectTransform::SetOffsetMin(Vector2 offset) {
  Adopt();
  Vector2 change = offset - (anchoredPosition_ - Scale(sizeDelta_, pivot_));
  sizeDelta_ -= change;
  anchoredPosition_ += Scale(change, Vector2::one() - pivot_);
  Write();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  Adopt();
  Vector2 change = offset - (anchoredPosition_ + Scale(sizeDelta_, Vector2::one() - pivot_));
  sizeDelta_ += change;
  anchoredPosition_ += Scale(change, pivot_);
  Write();
}

// Needs no Adopt, since the anchored position is replaced anyway.
void RectTransform::StretchToParent() {
  anchorMin_ = Vector2::zero();
  anchorMax_ = Vector2::one();
  sizeDelta_ = Vector2::zero();
  anchoredPosition_ = Vector2::zero();
  Write();
}

// Takes the stretched part off the wanted size: 200 wide in a 400 wide parent with anchors 0 and 1
// gives a sizeDelta.x of -200.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Adopt();
  RectTransform* parent = parentRect();
  Vector2 parentSize = parent ? parent->rect().size() : Vector2::zero();
  if (axis == Axis::Horizontal) {
    sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  }
  Write();
}

// Adopt matters for the other axis, whose position is kept. For the right edge, inset 10, size 30
// and pivot 0.5 give -10 - 15 = -25, so the rectangle ends 10 short of the edge.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  Adopt();
  bool horizontal = edge == Edge::Left || edge == Edge::Right;
  bool far = edge == Edge::Right || edge == Edge::Top;
  float anchor = far ? 1.0f : 0.0f;
  if (horizontal) {
    anchorMin_.x = anchorMax_.x = anchor;
    sizeDelta_.x = size;
    anchoredPosition_.x = far ? -inset - size * (1.0f - pivot_.x) : inset + size * pivot_.x;
  } else {
    anchorMin_.y = anchorMax_.y = anchor;
    sizeDelta_.y = size;
    anchoredPosition_.y = far ? -inset - size * (1.0f - pivot_.y) : inset + size * pivot_.y;
  }
  Write();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  UpdateChain();
  Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0.0f}), t.TransformPoint({r.xMin(), r.yMax(), 0.0f}),
          t.TransformPoint({r.xMax(), r.yMax(), 0.0f}), t.TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

Vector3 RectTransform::worldCenter() {
  UpdateChain();
  return transform().TransformPoint(rect().center());
}

bool RectTransform::IsCollapsed() const {
  Vector3 s = transform().lossyScale();
  Rect r = rect();
  return s.x == 0.0f || s.y == 0.0f || r.width <= 0.0f || r.height <= 0.0f;
}

}  // namespace leapgrid
