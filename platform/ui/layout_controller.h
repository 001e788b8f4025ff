// A component that places the children of its object (a layout group). The
// layout step calls SetLayout on every active, enabled controller, parents
// before children, right after the controller's own rectangle is placed.
#pragma once

namespace leapgrid {

class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void SetLayout() = 0;
};

}  // namespace leapgrid
