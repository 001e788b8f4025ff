// LogoScene: the controller of the first scene. It shows the logo while the
// main scene loads in the background, keeps it up for at least
// kMinimumLogoSeconds of game time and until every wait flag is set, fades
// the logo's canvas group out over kFadeSeconds and then lets the main scene
// take over. There is no time-out: a flag that is never set keeps the logo.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_load.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace leapgrid {

class CanvasGroup;

class LogoScene : public Component {
 public:
  static constexpr float kMinimumLogoSeconds = 2.0f;
  static constexpr float kFadeSeconds = 1.0f;
  // A load at this progress has finished loading and waits for activation.
  static constexpr float kLoadedProgress = 0.9f;

  Handle<CanvasGroup> canvasGroup;
  std::string nextSceneName = "MainScene";
  std::vector<bool> waitFlags;

  // Starts loading a scene by name with activation held back. Set by the
  // program before the first frame.
  std::function<std::shared_ptr<SceneLoadOperation>(const std::string& name)> loadSceneAsync;

  bool CheckWaitFlags() const;
  void SetWaitFlagTrue(int index);

  // The running load, null before it started.
  const SceneLoadOperation* load() const { return load_.get(); }

 protected:
  void Start() override;

 private:
  Routine LoadMainScene();

  std::shared_ptr<SceneLoadOperation> load_;
};

}  // namespace leapgrid
