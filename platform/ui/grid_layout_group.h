// Places the active children of its object in a grid of equal cells.
//
// Cells are cellSize big with `spacing` between them, inside `padding`,
// filled from startCorner along startAxis. The number of columns (or rows)
// is constraintCount with FixedColumnCount (FixedRowCount); with Flexible,
// as many as fit the object's rectangle. The block of cells is aligned in
// the rectangle by childAlignment. Children are pinned to the upper-left
// corner and sized to the cell; their scale is left alone, so a child
// scaled to 0 keeps its cell. Inactive children take no cell.
//
// The layout is applied at every layout step while the component is enabled
// (see canvas.h); disabling it freezes the children where they are.
#pragma once

#include <vector>

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace leapgrid {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class GridLayoutGroup : public Component, public LayoutController {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  // At least 1.
  int constraintCount = 2;

  void SetLayout() override;

 private:
  std::vector<RectTransform*> children_;  // scratch, refilled by every SetLayout
};

}  // namespace leapgrid
