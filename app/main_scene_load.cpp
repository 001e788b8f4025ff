/*
 * Runs the steps in order from an update system of the engine. A waiting step or a spent budget
 * ends the frame's work, and next_ remembers where to go on.
 */
#include "app/main_scene_load.h"

#include <chrono>
#include <exception>

namespace leapgrid {

MainSceneLoad::MainSceneLoad(Engine& engine, std::vector<Step> steps, std::function<void()> activate)
    : engine_(&engine), steps_(std::move(steps)), activate_(std::move(activate)) {
  system_ = engine.AddSystem(FramePhase::Update, "MainSceneLoad", [this] { RunFrame(); });
}

MainSceneLoad::~MainSceneLoad() {
  // A finished load has already removed its system; a failed one has not.
  if (!done_) engine_->RemoveSystem(system_);
}

float MainSceneLoad::progress() const {
  if (done_) return 1.0f;
  if (steps_.empty()) return 0.9f;
  // Two of four steps give 0.45.
  return 0.9f * static_cast<float>(next_) / static_cast<float>(steps_.size());
}

void MainSceneLoad::RunFrame() {
  if (done_ || error_) return;
  // Wall time: how much loading fits in a frame depends on the machine, never
  // what the game does.
  const auto start = std::chrono::steady_clock::now();
  try {
    while (next_ < steps_.size()) {
      if (!steps_[next_]()) return;
      ++next_;
      // Checked after a step, so a slow step still completes.
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
      if (spent.count() >= kFrameBudgetSeconds) return;
    }
    if (!allowSceneActivation) return;
    done_ = true;
    engine_->RemoveSystem(system_);
    activate_();
  } catch (const std::exception& error) {
    error_ = error.what();
  }
}

}  // namespace leapgrid
