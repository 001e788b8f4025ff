/*
 * Sorts drawing requests for painting; layer outranks order, so layer 0, order 99 precedes layer
 * 1, order 0.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

namespace leapgrid {

void SortDrawList(DrawList& list) {
  std::stable_sort(list.begin(), list.end(), [](const DrawCommand& a, const DrawCommand& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.order < b.order;
  });
}

}  // namespace leapgrid
