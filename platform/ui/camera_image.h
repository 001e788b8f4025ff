// A UI graphic that shows what a camera films: the level camera's picture
// in the scene image. The renderer films the camera into a picture as big as
// this rectangle is on screen, so the world stays sharp at any window size.
// Like any graphic it catches the pointer.
#pragma once

#include "platform/core/camera.h"
#include "platform/core/handle.h"
#include "platform/ui/graphic.h"

namespace leapgrid {

class CameraImage : public Graphic {
 public:
  Camera* camera() const { return camera_.Get(); }
  void SetCamera(Camera* camera) { camera_ = camera; }
  // The colour the picture is cleared to before the world is drawn.
  Color background{0.10f, 0.12f, 0.20f, 1.0f};

  void OnCloned(const CloneMap& map) override;

 private:
  Handle<Camera> camera_;
};

}  // namespace leapgrid
