/*
 * Puts a CloudManager on a new child object of `root` and points game control and the UI manager
 * at that one instance, so both share its login.
 */
#include "cloud/cloud_scene.h"

#include "cloud/cloud_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "play/game_control.h"
#include "ui/ui_manager.h"

namespace leapgrid {

CloudManager& AddCloudManager(GameObject& root, UiManager& ui, GameControl& control) {
  Scene& scene = root.scene();
  CloudManager& cloud = scene.CreateGameObject("CloudManager", &root.transform()).AddComponent<CloudManager>();
  control.cloudManager = &cloud;
  ui.cloudManager = &cloud;
  return cloud;
}

}  // namespace leapgrid
