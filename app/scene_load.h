// A scene loading in the background, as the logo scene sees it: progress
// from 0 to 1, held at 0.9 (loaded, not yet shown) until activation is
// allowed, then the new scene takes over and isDone turns true.
#pragma once

#include <string>

namespace leapgrid {

class SceneLoadOperation {
 public:
  virtual ~SceneLoadOperation() = default;
  virtual float progress() const = 0;
  virtual bool isDone() const = 0;
  bool allowSceneActivation = true;
};

}  // namespace leapgrid
