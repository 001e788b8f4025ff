// FingerImage: a marker that follows the pointer (for recordings of the
// game). With isOnlyEditor (the default) the marker is removed when created,
// so a player never sees it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Camera;
class Canvas;

class FingerImage : public Component {
 public:
  ObjectHandle fingerImage;
  bool isOnlyEditor = true;
  Handle<Camera> camera;
  Handle<Canvas> canvasRoot;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace leapgrid
