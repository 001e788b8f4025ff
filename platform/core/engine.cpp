/*
 * Keeps the scenes and the registered systems and drives both through each frame. Frame alternates
 * between loops over the scenes and RunSystems for a phase. Code called from those loops may
 * change the engine, so changes are parked: new systems wait in newSystems_, removed ones are only
 * flagged, and unloads wait in unloadQueue_ until the frame's work is done.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <utility>

#include "platform/core/assert.h"
#include "platform/core/scene.h"

namespace leapgrid {

// Members are initialized in declaration order, so ownClock_ must stay declared before clock_, and
// clock_ before time_: each reads the one before it.
Engine::Engine() : ownClock_(std::make_unique<SteadyClock>()), clock_(ownClock_.get()), time_(*clock_) {
  CreateScene("Main");
}

Engine::Engine(const Clock& clock) : clock_(&clock), time_(clock) { CreateScene("Main"); }

Engine::~Engine() {
  // Scenes go first (their teardown hooks may still look at the engine), the
  // active one last, in reverse order of creation.
  while (!scenes_.empty()) {
    activeScene_ = scenes_.front().get();
    scenes_.pop_back();
  }
  activeScene_ = nullptr;
}

Scene& Engine::CreateScene(std::string name) {
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, std::move(name))));
  if (!activeScene_) activeScene_ = scenes_.back().get();
  return *scenes_.back();
}

void Engine::SetActiveScene(Scene& scene) {
  LEAPGRID_ASSERT(&scene.engine() == this, "scene belongs to another engine");
  activeScene_ = &scene;
}

void Engine::UnloadScene(Scene& scene) {
  LEAPGRID_ASSERT(&scene != activeScene_, "the active scene cannot be unloaded");
  // The frame loops walk scenes_ by index and may be inside this very scene, so erasing waits. A
  // scene is queued once, since a second entry would point to freed memory.
  if (inFrame_) {
    if (std::find(unloadQueue_.begin(), unloadQueue_.end(), &scene) == unloadQueue_.end()) {
      unloadQueue_.push_back(&scene);
    }
    return;
  }
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
  LEAPGRID_ASSERT(it != scenes_.end(), "scene belongs to another engine");
  scenes_.erase(it);
}

Scene* Engine::FindScene(std::string_view name) const {
  for (const auto& s : scenes_) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

Engine::SystemId Engine::AddSystem(FramePhase phase, std::string name, System system, int order) {
  LEAPGRID_ASSERT(static_cast<bool>(system), "null system");
  SystemId id{nextSystemId_++};
  // While systems run, a new one joins after the running phase; inserting now
  // would shift the loop.
  newSystems_.push_back(SystemEntry{id, phase, std::move(name), std::move(system), order});
  if (runningSystems_ == 0) MergeNewSystems();
  return id;
}

// Example: with orders 0 and 1 in place, a new 0 goes to index 1, before the 1.
void Engine::MergeNewSystems() {
  for (SystemEntry& entry : newSystems_) {
    // Stable: after every system of the same or lower order.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), entry.order,
                               [](int order, const SystemEntry& e) { return order < e.order; });
    systems_.insert(at, std::move(entry));
  }
  newSystems_.clear();
}

bool Engine::RemoveSystem(SystemId id) {
  for (SystemEntry& e : systems_) {
    if (e.id == id && !e.removed) {
      // Only flagged, because RunSystems may be executing this very callable; the entry and what
      // it captured are released when RunSystems next finishes.
      e.removed = true;
      return true;
    }
  }
  for (auto it = newSystems_.begin(); it != newSystems_.end(); ++it) {
    if (it->id == id) {
      newSystems_.erase(it);
      return true;
    }
  }
  return false;
}

void Engine::RunSystems(FramePhase phase) {
  // While this count is above zero systems_ neither grows nor shrinks, so e stays valid even if
  // its callable adds or removes systems.
  ++runningSystems_;
  for (size_t i = 0; i < systems_.size(); ++i) {
    SystemEntry& e = systems_[i];
    if (e.phase == phase && !e.removed) e.run();
  }
  --runningSystems_;
  if (runningSystems_ == 0) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [](const SystemEntry& e) { return e.removed; }),
                   systems_.end());
    if (!newSystems_.empty()) MergeNewSystems();
  }
}

void Engine::Frame() {
  LEAPGRID_ASSERT(!inFrame_, "Engine::Frame is not re-entrant");
  inFrame_ = true;
  time_.BeginFrame();

  RunSystems(FramePhase::Input);

  int steps = time_.TakeFixedSteps();
  for (int step = 0; step < steps; ++step) {
    time_.BeginFixedStep();
    for (size_t i = 0; i < scenes_.size(); ++i) {
      Scene& s = *scenes_[i];
      s.RunStarts();
      s.DispatchFixedUpdate();
    }
    RunSystems(FramePhase::FixedStep);
    for (size_t i = 0; i < scenes_.size(); ++i) scenes_[i]->routines_.RunFixedStep();
    time_.EndFixedStep();
  }

  for (size_t i = 0; i < scenes_.size(); ++i) {
    Scene& s = *scenes_[i];
    // Covers objects that appeared since the last fixed step, and frames with no fixed step at
    // all, so Start still comes before Update.
    s.RunStarts();
    s.DispatchUpdate();
    s.routines_.RunUpdate();
    s.tweens_.Update(time_);
  }
  RunSystems(FramePhase::Update);

  for (size_t i = 0; i < scenes_.size(); ++i) scenes_[i]->DispatchLateUpdate();
  RunSystems(FramePhase::LateUpdate);
  RunSystems(FramePhase::Render);

  for (size_t i = 0; i < scenes_.size(); ++i) scenes_[i]->routines_.RunEndOfFrame();
  RunSystems(FramePhase::EndOfFrame);
  for (size_t i = 0; i < scenes_.size(); ++i) {
    Scene& s = *scenes_[i];
    s.RunDelayedDestroys();
    s.FlushDestroyed();
  }
  // Cleared before the unloads, or UnloadScene would queue them again instead of freeing them.
  inFrame_ = false;

  std::vector<Scene*> unloads = std::move(unloadQueue_);
  unloadQueue_.clear();
  for (Scene* s : unloads) {
    // A scene made active after its unload was requested is kept, and the request is dropped.
    if (s != activeScene_) UnloadScene(*s);
  }
}

void RunFrames(Engine& engine, ManualClock& clock, int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) {
    // Advancing first gives even the first frame its full frameSeconds.
    clock.Advance(frameSeconds);
    engine.Frame();
  }
}

}  // namespace leapgrid
