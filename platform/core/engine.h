// The engine: time, scenes, prefabs, resources, registered systems, and the
// one frame loop everything runs in.
//
// Engine::Frame() runs one frame in this order (tests included):
//   1. Input systems: input -> event system -> UI handlers.
//   2. Fixed steps, as many as the scaled-time accumulator allows
//      (time.h); each step: pending Starts, every component's FixedUpdate
//      (animators on the fixed step advance here, firing their events),
//      FixedStep systems (the physics step and its contact events), then
//      routines waiting for the fixed step.
//   3. Pending Starts, every component's Update (animators on frame time
//      advance here), routines waiting on frames, seconds or conditions,
//      tweens, then Update systems (every-frame hooks such as the autosave
//      watcher).
//   4. Every component's LateUpdate (the camera applies its shake here),
//      LateUpdate systems, then Render systems.
//   5. Routines waiting for the end of the frame, EndOfFrame systems, delayed
//      destroys that fell due, deferred destruction, scene unloads.
//
// Systems are the seam for modules the core does not know (physics, render,
// audio, input, UI): a function registered for a phase, run in `order`, then
// registration order. Within one fixed step every scene is stepped before the
// FixedStep systems run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/prefab_registry.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"

namespace leapgrid {

class Scene;

enum class FramePhase { Input, FixedStep, Update, LateUpdate, Render, EndOfFrame };

class Engine {
 public:
  using System = std::function<void()>;
  struct SystemId {
    uint32_t value = 0;
    bool operator==(const SystemId&) const = default;
  };

  // Runs on the real monotonic clock.
  Engine();
  // Runs on `clock`, which must outlive the engine (tests pass a ManualClock).
  explicit Engine(const Clock& clock);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  const Clock& clock() const { return *clock_; }

  // The active scene. The engine starts with one, named "Main".
  Scene& scene() const { return *activeScene_; }
  Scene& CreateScene(std::string name);
  void SetActiveScene(Scene& scene);
  // Destroys every object of the scene and frees it at the end of the frame
  // (at once when called outside a frame). The active scene cannot be unloaded.
  void UnloadScene(Scene& scene);
  Scene* FindScene(std::string_view name) const;
  size_t sceneCount() const { return scenes_.size(); }
  Scene& sceneAt(size_t index) const { return *scenes_[index]; }

  PrefabRegistry& prefabs() { return prefabs_; }
  Resources& resources() { return resources_; }

  SystemId AddSystem(FramePhase phase, std::string name, System system, int order = 0);
  // Safe during a frame: a removed system is not run again.
  bool RemoveSystem(SystemId id);

  // Runs one frame (see above). Not re-entrant.
  void Frame();
  bool inFrame() const { return inFrame_; }

 private:
  struct SystemEntry {
    SystemId id;
    FramePhase phase;
    std::string name;
    System run;
    int order;
    bool removed = false;
  };

  void RunSystems(FramePhase phase);
  void MergeNewSystems();

  std::unique_ptr<Clock> ownClock_;
  const Clock* clock_;
  Time time_;
  PrefabRegistry prefabs_;
  Resources resources_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::vector<Scene*> unloadQueue_;
  Scene* activeScene_ = nullptr;
  std::vector<SystemEntry> systems_;
  std::vector<SystemEntry> newSystems_;
  uint32_t nextSystemId_ = 1;
  int runningSystems_ = 0;
  bool inFrame_ = false;
};

// Advances `clock` by `frameSeconds` and runs a frame, `frames` times: the
// usual way tests drive an engine on a ManualClock.
void RunFrames(Engine& engine, ManualClock& clock, int frames, double frameSeconds = kTestFrameSeconds);

}  // namespace leapgrid
