// The rectangle of a UI object, laid out relative to its parent's rectangle.
//
// Every UI object carries one RectTransform beside its Transform (create UI
// objects with CreateUiObject, ui_object.h, so it is there before anything
// else). The rectangle is described the usual way:
//
//   - anchorMin / anchorMax: corners of the anchor area, as fractions of the
//     parent's rectangle ((0, 0) its lower left, (1, 1) its upper right).
//     Equal anchors pin the object to one point; anchors apart stretch it.
//   - sizeDelta: the size minus the anchor area's size (with equal anchors,
//     simply the size).
//   - pivot: the point of the rectangle, as fractions of it, that sits at the
//     anchored position and about which it scales and turns.
//   - anchoredPosition: where the pivot is, relative to the pivot's place in
//     the anchor area.
//
// Scale and rotation are the Transform's. A scale of 0 shrinks the rectangle
// to nothing on screen, so it is neither drawn nor hit by the pointer, while
// the layout still gives it its place (layout groups position it as usual).
//
// The Transform's local position is derived: the layout writes it from the
// values above. Code that moves the Transform directly (SetLocalPosition,
// SetPosition, SetParent keeping the world position) is not overwritten: the
// next layout step adopts the new place as the anchored position. Positions
// of children whose anchors depend on a parent's size follow that size at
// the next layout step (Canvas::ForceUpdateCanvases runs one before every
// pointer event and before drawing) or at once through UpdateChain().
#pragma once

#include <array>

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace leapgrid {

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 anchor);
  void SetAnchorMax(Vector2 anchor);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 pivot);
  void SetSizeDelta(Vector2 sizeDelta);
  void SetAnchoredPosition(Vector2 position);

  // Lower-left and upper-right corners relative to the anchor area's corners.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);

  // Fills the parent: anchors at its corners, no offsets.
  void StretchToParent();
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Pins the rectangle to one edge of the parent at `inset` from it, with
  // `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The rectangle in local space: its pivot at the origin.
  Rect rect() const;
  // Corners in world space: lower left, upper left, upper right, lower right.
  // Brings the positions of this object and its ancestors up to date first.
  std::array<Vector3, 4> GetWorldCorners();
  // The world point of the rectangle's centre (after UpdateChain).
  Vector3 worldCenter();
  // True when the world rectangle has no area: a scale of 0 on this object
  // or an ancestor.
  bool IsCollapsed() const;

  // The RectTransform of the parent object, or null. Without one the parent
  // rectangle counts as zero-sized at the parent's origin.
  RectTransform* parentRect() const;

  // Writes this rectangle's place into the Transform, first adopting a
  // direct move of the Transform as the new anchored position.
  void UpdateTransform();
  // UpdateTransform for every RectTransform from the top of the chain down to
  // this one, after placing a screen canvas at the top on the screen.
  void UpdateChain();

 private:
  Vector2 AnchorReference() const;
  // The anchored position the Transform now stands for.
  Vector2 CurrentAnchoredPosition(Vector2 reference) const;
  void Adopt();
  void Write();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 anchoredPosition_;
  Vector2 lastWritten_;
  bool written_ = false;
};

}  // namespace leapgrid
