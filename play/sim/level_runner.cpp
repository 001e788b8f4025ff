#include "play/sim/level_runner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "level/map_data.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/services/content_root.h"
#include "platform/tilemap/tilemap.h"
#include "play/sim/bullet.h"
#include "play/sim/die_trigger.h"
#include "play/sim/ghost.h"
#include "play/sim/headless_host.h"
#include "play/sim/key.h"
#include "play/sim/map_generator.h"
#include "play/sim/play_assets.h"
#include "play/sim/player.h"
#include "play/sim/sim_statics.h"
#include "play/sim/tile_templates.h"

namespace leapgrid {

namespace {

// Frames the character gets to start after the level is built.
constexpr int kStartFrames = 120;

class StateHash {
 public:
  void Add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xFFu;
      hash_ *= 0x100000001B3ull;
    }
  }
  void Add(float value) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value))); }
  void Add(Vector2 value) {
    Add(value.x);
    Add(value.y);
  }
  void Add(bool value) { Add(static_cast<uint64_t>(value ? 1 : 0)); }
  void Add(int32_t value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

// Every body of the scene in creation order, then the character's state.
uint64_t HashScene(const Scene& scene, const Player* player, RunOutcome outcome, int32_t steps) {
  StateHash hash;
  hash.Add(static_cast<int32_t>(outcome));
  hash.Add(steps);
  for (size_t i = 0; i < scene.objectCount(); ++i) {
    const GameObject& object = scene.objectAt(i);
    if (object.isDestroying()) continue;
    const Rigidbody2D* body = object.GetComponent<Rigidbody2D>();
    if (!body) continue;
    hash.Add(object.activeInHierarchy());
    const Vector3 position = object.transform().position();
    hash.Add(Vector2(position.x, position.y));
    if (object.activeInHierarchy() && body->simulated()) hash.Add(body->velocity());
  }
  if (player) {
    hash.Add(player->tick);
    hash.Add(static_cast<int32_t>(player->state));
    hash.Add(player->jumpFlag);
    hash.Add(player->isFlip);
    hash.Add(player->isFlipGravity);
    hash.Add(player->isAlive);
  }
  return hash.value();
}

// The tile object a hazard component belongs to: its top ancestor below the tilemap.
const GameObject& TileObjectOf(const GameObject& object) {
  const Transform* at = &object.transform();
  while (const Transform* parent = at->parent()) {
    if (parent->gameObject().GetComponent<Tilemap>()) break;
    at = parent;
  }
  return at->gameObject();
}

// The hazard nearest to where the character died: what its hurt box touched.
std::string NearestHazard(const Scene& scene, Vector3 at) {
  std::string name;
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < scene.objectCount(); ++i) {
    const GameObject& object = scene.objectAt(i);
    if (!object.activeInHierarchy()) continue;
    if (!object.GetComponent<DieTrigger>() && !object.GetComponent<Bullet>() && !object.GetComponent<Ghost>()) continue;
    const float distance = (object.transform().position() - at).sqrMagnitude();
    if (distance < best) {
      best = distance;
      name = TileObjectOf(object).name();
    }
  }
  return name;
}

// Feeds live taps before each step and watches the run after it. It is made
// before the level, so its fixed step runs before the character's.
class RunProbe : public Component {
 public:
  SimHost* control = nullptr;
  const LevelRunOptions* options = nullptr;
  LevelRunResult* result = nullptr;
  bool finished = false;
  bool started = false;
  size_t nextTap = 0;
  bool live = true;

  void Watch() { StartCoroutine(AfterSteps()); }

 protected:
  void FixedUpdate() override {
    Player* player = control->player.Get();
    if (finished || !live || !player || !player->isStartMove) return;
    // A jump queued now is performed, and recorded, in this step at the
    // character's current tick. Tick 0 belongs to the first step only.
    const int32_t tick = player->tick;
    const bool firstStep = player->startWait;
    const std::vector<int32_t>& taps = options->taps;
    while (nextTap < taps.size() && (taps[nextTap] < tick || (taps[nextTap] == 0 && !firstStep))) ++nextTap;
    while (nextTap < taps.size() && taps[nextTap] == tick) {
      control->Jump();
      ++nextTap;
    }
  }

 private:
  Routine AfterSteps() {
    while (!finished) {
      co_await WaitForFixedUpdate{};
      AfterStep();
    }
  }

  // The step at which the character last came closer to the goal.
  int32_t closerAtStep = 0;

  void AfterStep() {
    Player* player = control->player.Get();
    if (!started) {
      if (!player || !player->isStartMove) return;
      started = true;
    }
    ++result->steps;
    if (player) {
      const Vector3 position = player->transform().position();
      const Vector2 at(position.x, position.y);
      if (options->traceSteps) result->trace.push_back(at);
      if (options->goalDistance) {
        const float distance = options->goalDistance(at, Key::keyCount);
        if (distance < result->closest) {
          result->closest = distance;
          closerAtStep = result->steps;
        }
      }
    }
    const bool stalled = options->stallSteps > 0 && result->steps - closerAtStep >= options->stallSteps;
    if (control->isGameEnd) {
      const bool alive = player && player->isAlive;
      Finish(alive ? RunOutcome::Win : RunOutcome::Death, player);
    } else if (result->steps >= options->maxSteps || stalled) {
      Finish(RunOutcome::TimeOut, player);
    }
  }

  void Finish(RunOutcome outcome, Player* player) {
    finished = true;
    result->outcome = outcome;
    if (outcome == RunOutcome::Death && player) result->killedBy = NearestHazard(scene(), player->transform().position());
    if (player && live) result->ticks = player->mapRecord->tick;
    result->finalHash = HashScene(scene(), player, outcome, result->steps);
  }
};

// Puts the log switch back however the run ends.
class LogSwitchGuard {
 public:
  LogSwitchGuard() : enabled_(log::IsEnabled()) {}
  ~LogSwitchGuard() { log::SetEnabled(enabled_); }
  LogSwitchGuard(const LogSwitchGuard&) = delete;
  LogSwitchGuard& operator=(const LogSwitchGuard&) = delete;

 private:
  bool enabled_;
};

// The play assets of each content root, read on the first run.
const PlayAssets& AssetsOf(const std::filesystem::path& contentRoot) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, PlayAssets> read;
  const std::lock_guard lock(mutex);
  auto at = read.find(contentRoot);
  if (at == read.end()) at = read.emplace(contentRoot, ReadPlayAssets(contentRoot)).first;
  return at->second;
}

}  // namespace

const char* RunOutcomeName(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Win:
      return "win";
    case RunOutcome::Death:
      return "death";
    case RunOutcome::TimeOut:
      return "time-out";
    case RunOutcome::NotStarted:
      return "not started";
  }
  return "?";
}

LevelRunResult RunLevel(const MapData& level, const LevelRunOptions& options) {
  // The run is quiet: the game's diagnostics are for development.
  LogSwitchGuard logSwitch;
  log::SetEnabled(false);
  ResetSimStatics();

  LevelRunResult result;
  {
    ManualClock clock;
    Engine engine(clock);
    AddPlayAssets(engine.resources(), AssetsOf(options.contentRoot.empty() ? ContentRoot() : options.contentRoot));
    RegisterPlayTemplates(engine);
    Scene& scene = engine.scene();
    HeadlessHost& host = scene.CreateGameObject("GameControl").AddComponent<HeadlessHost>();
    MapGenerator& generator = scene.CreateGameObject("MapGenerator").AddComponent<MapGenerator>();
    GameObject& grid = scene.CreateGameObject("Grid");
    generator.scene = &AddLevelTilemap(scene.CreateGameObject("Scene", &grid.transform()));
    host.poolObjectRoot = &scene.CreateGameObject("PoolObjectRoot").transform();
    RunFrames(engine, clock, 1);

    LevelRunOptions sorted = options;
    std::sort(sorted.taps.begin(), sorted.taps.end());
    RunProbe& probe = scene.CreateGameObject("RunProbe").AddComponent<RunProbe>();
    probe.control = &host;
    probe.options = &sorted;
    probe.result = &result;
    probe.live = !options.record.has_value();
    probe.Watch();

    // The level is played as a single found level. Random choices inside a
    // level repeat from start to start, as in the game.
    auto played = std::make_shared<MapData>(level);
    played->mapRecord = std::make_shared<MapRecord>();
    if (options.record) played->mapRecord->tick = *options.record;
    generator.findMapData = played;
    generator.SetLevelType(LevelType::Find);
    host.isPlayRecored = options.record.has_value();
    Random::InitState(0);
    bool built = false;
    try {
      built = generator.Generate();
    } catch (const std::exception&) {
      built = false;
    }
    // The placed objects start while the game stands still, then the
    // character starts its run a frame later, as after a player's start tap.
    engine.time().SetTimeScale(0.0f);
    host.isGameEnd = false;
    RunFrames(engine, clock, 1);
    Player* character = host.player.Get();
    if (built && character) {
      engine.time().SetTimeScale(options.timeScale);
      character->StartMove();
      // Frames of 1/60 s run kFixedStep * 60 / timeScale of them per step.
      const double framesPerStep = kFixedStep * 60.0 / std::max(0.05f, options.timeScale);
      // In 64 bits: a limit near the largest step count still holds.
      const int64_t frameLimit =
          kStartFrames + static_cast<int64_t>(std::ceil(options.maxSteps * framesPerStep)) + 60;
      for (int64_t frame = 0; frame < frameLimit && !probe.finished; ++frame) {
        RunFrames(engine, clock, 1);
        if (!probe.started && frame >= kStartFrames) break;
      }
    }
    if (!probe.finished) {
      result.outcome = probe.started ? RunOutcome::TimeOut : RunOutcome::NotStarted;
      if (probe.started) result.finalHash = HashScene(scene, host.player.Get(), result.outcome, result.steps);
    }
    if (options.record) result.ticks = *options.record;
  }
  ResetSimStatics();
  return result;
}

}  // namespace leapgrid
