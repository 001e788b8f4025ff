// The main scene loading behind the logo: a list of loading steps (sprite
// pictures, sounds, the font) run a few at a time in each frame's update, so
// the logo keeps moving, then, once activation is allowed, the main scene is
// built into a scene of its own that becomes the active one, and the logo's
// scene is unloaded. A step that waits on work done elsewhere (a worker
// thread) returns false and is run again in the next frame.
//
// A step that throws stops the load: error() tells why and the program ends
// with it before the main scene (and with it the save file) is touched.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/scene_load.h"
#include "platform/core/engine.h"

namespace leapgrid {

class MainSceneLoad final : public SceneLoadOperation {
 public:
  // True when the step is done.
  using Step = std::function<bool()>;
  // Seconds of work a frame may take before the rest waits for the next one.
  static constexpr double kFrameBudgetSeconds = 0.008;

  // `activate` builds the scene; it runs once, in a frame's update.
  MainSceneLoad(Engine& engine, std::vector<Step> steps, std::function<void()> activate);
  ~MainSceneLoad() override;
  MainSceneLoad(const MainSceneLoad&) = delete;
  MainSceneLoad& operator=(const MainSceneLoad&) = delete;

  float progress() const override;
  bool isDone() const override { return done_; }
  const std::optional<std::string>& error() const { return error_; }

 private:
  void RunFrame();

  Engine* engine_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::function<void()> activate_;
  Engine::SystemId system_{};
  bool done_ = false;
  std::optional<std::string> error_;
};

}  // namespace leapgrid
