// Whole levels played through game control: the real main scene with every
// panel, headless (no renderer, silent audio, an in-memory save folder's
// worth of flushes), each campaign level replayed from its record the way
// the in-level panel's replay button does it, from the loading transition to
// the end tip. Frames are as long as the engine takes them (its maximum
// delta), as a run that does not wait for a screen goes.
//
// steps_per_second counts the fixed physics steps of the level runs over the
// whole time, transitions and panels included.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/scene/main_scene.h"
#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/audio/audio_output.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/services/application.h"
#include "platform/store/preferences.h"
#include "platform/store/scoped_temp_folder.h"
#include "platform/ui/button.h"
#include "play/game_control.h"
#include "play/play_statics.h"
#include "play/sim/map_generator.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

// A run longer than this many frames (of the engine's maximum delta) is
// taken as one that never ends.
constexpr int kMaxFramesPerLevel = 2000;

struct Game {
  Game() {
    log::SetEnabled(false);
    ResetForThrowAwayRun(save.path());
    AudioOutput::UseHeadless();
    MainSceneOptions options;
    options.preferences = &preferences;
    options.switchLogOff = false;
    main = BuildMainScene(engine, options);
    GameDataManager::guide.roleTip = true;
    Frame();
    if (GameObject* start = main.uiManager->startPanel.Get()) start->SetActive(false);
  }
  ~Game() {
    GameDataManager::FinishWriting();
    ResetPlayStatics();
    Application::ResetForTests();
    log::SetEnabled(true);
  }

  void Frame() {
    clock.Advance(engine.time().maximumDeltaTime());
    engine.Frame();
  }
  int64_t steps() const { return PhysicsWorld::Of(engine.scene()).stepCount(); }

  // Replays built-in level `index` from its record to the end and closes the
  // end tip, which starts the level again for normal play. False when the
  // run did not end.
  bool ReplayLevel(int32_t index) {
    GameControl& control = *main.gameControl;
    main.mapGenerator->mapIndex = index;
    control.PlayRecord();
    bool ended = false;
    for (int frame = 0; frame < kMaxFramesPerLevel && !ended; ++frame) {
      Frame();
      ended = control.isGameEnd;
    }
    if (!ended || !PressNewestTipButton("Close")) return false;
    FinishTransition();
    return true;
  }

  // A level waiting for its start tap, as after a panel chose it.
  void ShowLevel(int32_t index) {
    main.gameControl->levelType = LevelType::Default;
    main.mapGenerator->mapIndex = index;
    main.gameControl->GameStart();
    FinishTransition();
  }
  // Frames until the loading transition (grow, rebuild, shrink) is over.
  void FinishTransition() {
    for (int frame = 0; frame < 20 && IsActive(main.uiManager->loadingPanel); ++frame) Frame();
  }
  static bool IsActive(const ObjectHandle& object) {
    const GameObject* o = object.Get();
    return o != nullptr && o->activeInHierarchy();
  }
  bool PressNewestTipButton(const char* name) {
    Transform* tips = main.uiManager->tipsRoot.Get();
    if (!tips || tips->childCount() == 0) return false;
    Transform* button = tips->GetChild(tips->childCount() - 1)->Find(name);
    Button* press = button ? button->gameObject().GetComponent<Button>() : nullptr;
    if (!press) return false;
    press->Press();
    return true;
  }

  ScopedTempFolder save{"leapgrid-bench"};
  PreferenceStore preferences{save.path() / PreferenceStore::kFileName};
  ManualClock clock;
  Engine engine{clock};
  HeadlessInput backend;
  Input input{engine, backend};
  MainScene main;
};

void BM_CampaignLevelsThroughGameControl(benchmark::State& state) {
  Game game;
  game.ShowLevel(0);
  const auto levels = static_cast<int32_t>(game.main.mapGenerator->defaultMapList.size());
  int64_t steps = 0;
  int32_t failed = 0;
  int32_t index = 0;
  for (auto _ : state) {
    const int64_t before = game.steps();
    if (!game.ReplayLevel(index)) ++failed;
    steps += game.steps() - before;
    index = (index + 1) % levels;
  }
  state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["steps_per_level"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.counters["levels_not_ended"] = failed;
}
BENCHMARK(BM_CampaignLevelsThroughGameControl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace leapgrid
