// One frame of the game during a level, update and render, at 540 x 960
// with SDL's software renderer drawing into memory: the real main scene,
// the real art and font, a test level with traps running.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/game_program.h"
#include "app/screen_fit.h"
#include "data/game_data_manager.h"
#include "level/compress_string.h"
#include "level/map_data.h"
#include "platform/audio/audio_output.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/surface_renderer.h"
#include "platform/services/application.h"
#include "platform/services/content_root.h"
#include "platform/store/preferences.h"
#include "platform/store/scoped_temp_folder.h"
#include "play/game_control.h"
#include "play/play_statics.h"
#include "play/sim/map_generator.h"
#include "ui/main_scene.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

// The surface, the scene options and the screen fit all take this size and have to agree on it.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Everything up to the loop over `state` is setup and is not timed; the measured part is a single
// call of `frame` per iteration.
void BM_LevelFrame(benchmark::State& state) {
  log::SetEnabled(false);
  ResetPlayStatics();
  Application::ResetForTests();
  // Declared before the preferences that keep their file in it, so it is destroyed after them.
  ScopedTempFolder save("leapgrid-bench");
  GameDataManager::ResetStore(save.path());
  // A single key derivation round keeps the setup short; the saves are thrown away anyway.
  GameDataManager::settings.kdfIterations = 1;
  AudioOutput::UseHeadless();
  PreferenceStore preferences(save.path() / PreferenceStore::kFileName);

  auto sprites = std::make_shared<SpriteTable>(SpriteTable::Load(ContentPath("art/sprites.json")));
  SurfaceRenderer surface(kWidth, kHeight);
  SdlRenderer renderer(surface.renderer(), sprites, kDefaultFontFile);
  // Rasterises the pictures up front, so that this work does not land in a measured frame.
  renderer.textures().PreloadAll();
  {
    // The inner block destroys the scene and the engine before the renderer and surface they draw
    // with, and before logging is turned on again.
    ManualClock clock;
    Engine engine(clock);
    HeadlessInput backend;
    Input input(engine, backend);
    SceneRenderer sceneRenderer(engine, renderer, sprites);
    ScreenFit fit(engine);
    MainSceneOptions options;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    options.preferences = &preferences;
    options.switchLogOff = false;
    MainScene main = BuildMainScene(engine, options);
    GameDataManager::guide.roleTip = true;
    // The clock moves by exactly 1/60 s however long the frame took to draw, so a slow machine
    // simulates the same steps as a fast one.
    auto frame = [&] {
      fit.Apply(kWidth, kHeight);
      clock.Advance(1.0 / 60.0);
      engine.Frame();
    };
    frame();
    // A test level with spikes, a moving spike and a saw, running.
    std::ifstream in(ContentPath("levels/test/hazards.json"));
    const auto level = nlohmann::json::parse(in);
    auto map = std::make_shared<MapData>();
    map->MapTildDatasFromStr(CompressString::GetDatasetByString(level["levelStr"].get<std::string>(), UnpackLimit::kLevelGrid));
    // The level is started by direct calls, so the start panel is hidden by hand.
    if (GameObject* start = main.uiManager->startPanel.Get()) start->SetActive(false);
    // The map and the level type have to be in place before GameStart, the same order
    // StartLevelString keeps.
    main.mapGenerator->findMapData = map;
    main.gameControl->levelType = LevelType::Find;
    main.gameControl->GameStart();
    frame();
    main.gameControl->PlayerStart();
    for (int i = 0; i < 60; ++i) frame();  // textures and text made once
    // Iterations carry one run forward: each draws the next frame of the level, not the same frame
    // again.
    for (auto _ : state) frame();
  }
  log::SetEnabled(true);
}
// Five repetitions, with only aggregates such as mean and deviation reported, to even out the
// noise of single runs.
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace leapgrid
