// The game's speed with the real content, at 540 x 960 with SDL's software
// renderer drawing into memory:
//   - BM_LoadBehindLogo: what loads while the logo shows (every picture
//     rasterised, every sound clip registered);
//   - BM_PicturesBehindLogo: the pictures a step a frame, as the logo loads
//     them, rasterised by each step (worker:0) or by the worker with each
//     step uploading one (worker:1); longest_step_ms is what the worst logo
//     frame pays for them;
//   - BM_MainSceneStart: the main scene built and its first two frames
//     drawn, the time between the logo's fade and the interactive start screen;
//   - BM_LevelFrame: one frame, update and render, during a level with traps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/game_program.h"
#include "app/scene/main_scene.h"
#include "app/screen_fit.h"
#include "data/game_data_manager.h"
#include "level/compress_string.h"
#include "level/map_data.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/wav_clips.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/surface_renderer.h"
#include "platform/services/application.h"
#include "platform/services/content_root.h"
#include "platform/store/preferences.h"
#include "platform/store/save_cipher.h"
#include "platform/store/scoped_temp_folder.h"
#include "play/game_control.h"
#include "play/play_statics.h"
#include "play/sim/map_generator.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A throw-away save folder and the process-wide state a run starts with.
struct Setup {
  Setup() {
    log::SetEnabled(false);
    ResetForThrowAwayRun(save.path());
    AudioOutput::UseHeadless();
  }
  ~Setup() { log::SetEnabled(true); }
  ScopedTempFolder save{"leapgrid-bench"};
  PreferenceStore preferences{save.path() / PreferenceStore::kFileName};
  std::shared_ptr<SpriteTable> sprites =
      std::make_shared<SpriteTable>(SpriteTable::Load(ContentPath("art/sprites.json")));
  SurfaceRenderer surface{kWidth, kHeight};
  SdlRenderer renderer{surface.renderer(), sprites, kDefaultFontFile};
};

// The main scene in an engine on a manual clock, drawn by `setup`'s renderer.
struct Game {
  explicit Game(Setup& setup) : sceneRenderer(engine, setup.renderer, setup.sprites) {
    MainSceneOptions options;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    options.preferences = &setup.preferences;
    options.switchLogOff = false;
    main = BuildMainScene(engine, options);
    GameDataManager::guide.roleTip = true;
  }
  void Frame() {
    fit.Apply(kWidth, kHeight);
    clock.Advance(1.0 / 60.0);
    engine.Frame();
  }
  ManualClock clock;
  Engine engine{clock};
  HeadlessInput backend;
  Input input{engine, backend};
  SceneRenderer sceneRenderer;
  ScreenFit fit{engine};
  MainScene main;
};

void BM_LoadBehindLogo(benchmark::State& state) {
  for (auto _ : state) {
    Setup setup;
    setup.renderer.textures().PreloadAll();
    Resources resources;
    LoadWavClips(resources, ContentPath("audio"), "audio");
  }
}
BENCHMARK(BM_LoadBehindLogo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PicturesBehindLogo(benchmark::State& state) {
  const bool worker = state.range(0) != 0;
  double longest = 0.0;
  for (auto _ : state) {
    Setup setup;
    SpriteTextures& textures = setup.renderer.textures();
    if (worker) textures.PreloadInBackground();
    for (bool more = true; more;) {
      // A frame that finds the worker behind loads nothing.
      while (!textures.NextPreloadReady()) std::this_thread::yield();
      const auto start = std::chrono::steady_clock::now();
      more = textures.PreloadNext();
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  state.counters["longest_step_ms"] = longest * 1000.0;
}
BENCHMARK(BM_PicturesBehindLogo)->Unit(benchmark::kMillisecond)->Iterations(3)->ArgName("worker")->Arg(0)->Arg(1);

void BM_MainSceneStart(benchmark::State& state) {
  Setup setup;
  setup.renderer.textures().PreloadAll();
  for (auto _ : state) {
    ResetPlayStatics();
    GameDataManager::ResetStore(setup.save.path());
    // A start derives the save key once, at the cost the argument names.
    GameDataManager::settings.kdfIterations = static_cast<uint32_t>(state.range(0));
    Game game(setup);
    game.Frame();
    game.Frame();
  }
}
// With the save key's full cost, and with a token one (the rest of the start).
BENCHMARK(BM_MainSceneStart)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(kDefaultKdfIterations)->Arg(1);

// As the program starts it: the key is prepared while the logo shows (2 s).
void BM_MainSceneStartAfterLogo(benchmark::State& state) {
  Setup setup;
  setup.renderer.textures().PreloadAll();
  for (auto _ : state) {
    state.PauseTiming();
    ResetPlayStatics();
    GameDataManager::ResetStore(setup.save.path());
    GameDataManager::PrepareSaveKey(setup.save.path());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    state.ResumeTiming();
    Game game(setup);
    game.Frame();
    game.Frame();
  }
}
BENCHMARK(BM_MainSceneStartAfterLogo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LevelFrame(benchmark::State& state) {
  Setup setup;
  setup.renderer.textures().PreloadAll();
  Game game(setup);
  game.Frame();
  // A test level with spikes, a moving spike and a saw, running.
  std::ifstream in(ContentPath("levels/test/hazards.json"));
  const auto level = nlohmann::json::parse(in);
  auto map = std::make_shared<MapData>();
  map->MapTildDatasFromStr(
      CompressString::GetDatasetByString(level["levelStr"].get<std::string>(), UnpackLimit::kLevelGrid));
  if (GameObject* start = game.main.uiManager->startPanel.Get()) start->SetActive(false);
  game.main.mapGenerator->findMapData = map;
  game.main.gameControl->levelType = LevelType::Find;
  game.main.gameControl->GameStart();
  game.Frame();
  game.main.gameControl->PlayerStart();
  for (int i = 0; i < 60; ++i) game.Frame();  // textures and text made once
  for (auto _ : state) game.Frame();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace leapgrid
