/*
 * Lays the active children out in equal cells at each SetLayout call. It collects the children,
 * derives columns and rows from the constraint, reduces them to the cells in use, aligns that
 * block in the rectangle, and then maps each child's index to a cell. The order matters, because
 * alignment and mirroring both need the reduced counts.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace leapgrid {
namespace {

// How many cells of `cell` with `gap` between them fit into `available`.
int CellsThatFit(float available, float cell, float gap) {
  // Such a cell takes no room, and dividing by the sum would fail; the caller clamps the huge
  // count by the number of children.
  if (cell + gap <= 0.0f) return INT_MAX;
  // The last cell needs no gap after it, so one gap is added to the space: 320 wide with cells of
  // 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 absorbs float rounding on an exact fit.
  return std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / (cell + gap))));
}

// Rounds up, so 7 children in lines of 3 need 3 lines. The early 1 also keeps n + d from
// overflowing when d is INT_MAX.
int CeilDiv(int n, int d) { return d >= n ? 1 : (n + d - 1) / d; }

}  // namespace

void GridLayoutGroup::SetLayout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  children_.clear();
  Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (!child.activeSelf()) continue;
    if (auto* rt = child.GetComponent<RectTransform>()) children_.push_back(rt);
  }
  int n = static_cast<int>(children_.size());
  if (n == 0) return;

  Rect area = self->rect();
  int fixed = std::max(1, constraintCount);
  int columns = 1;
  int rows = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = fixed;
      rows = CeilDiv(n, columns);
      break;
    case Constraint::FixedRowCount:
      rows = fixed;
      columns = CeilDiv(n, rows);
      break;
    case Constraint::Flexible:
      columns = CellsThatFit(area.width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
      rows = CellsThatFit(area.height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
      break;
  }

  bool horizontal = startAxis == Axis::Horizontal;
  int perLine = horizontal ? columns : rows;
  // Only occupied cells count for alignment: 5 children with 4 fixed rows, filled horizontally,
  // get 2 columns and so use just 3 rows.
  int usedColumns = horizontal ? std::clamp(columns, 1, n) : std::clamp(columns, 1, CeilDiv(n, perLine));
  int usedRows = horizontal ? std::clamp(rows, 1, CeilDiv(n, perLine)) : std::clamp(rows, 1, n);

  Vector2 required{static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                   static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y};
  // The anchor's value is read as row * 3 + column, each 0 to 2, and halved into a fraction of the
  // free space: 5 gives column 2, row 1, so 1.0 across and 0.5 down.
  float alignX = static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f;
  float alignY = static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f;
  float startX = static_cast<float>(padding.left) +
                 (area.width - required.x - static_cast<float>(padding.horizontal())) * alignX;
  float startY = static_cast<float>(padding.top) +
                 (area.height - required.y - static_cast<float>(padding.vertical())) * alignY;
  bool fromRight = static_cast<int>(startCorner) % 2 == 1;
  bool fromBottom = static_cast<int>(startCorner) / 2 == 1;

  for (int i = 0; i < n; ++i) {
    int x = horizontal ? i % perLine : i / perLine;
    int y = horizontal ? i / perLine : i % perLine;
    // Mirrors within the used block, so with 3 used columns the first child goes to column 2.
    if (fromRight) x = usedColumns - 1 - x;
    if (fromBottom) y = usedRows - 1 - y;
    RectTransform* child = children_[static_cast<size_t>(i)];
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left,
                                         startX + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top,
                                         startY + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

}  // namespace leapgrid
