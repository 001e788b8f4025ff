// Cuts what its children draw to its own rectangle (a scrolling list inside
// its frame). Masks nest: a child of two masks shows only where both overlap.
// The pointer only reaches the parts that show.
#pragma once

#include "platform/core/component.h"

namespace leapgrid {

class RectMask2D : public Component {};

}  // namespace leapgrid
