/*
 * Points a cloned image at the camera its CloneMap gives.
 */
#include "platform/ui/camera_image.h"

#include "platform/core/clone_map.h"

namespace leapgrid {

void CameraImage::OnCloned(const CloneMap& map) { camera_ = map.Map(camera_.Get()); }

}  // namespace leapgrid
