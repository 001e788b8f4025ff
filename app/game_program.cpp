#include "app/game_program.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <thread>

#include "ads/house_ad_network.h"
#include "ads/house_ad_target.h"
#include "app/action_router.h"
#include "app/frame_times.h"
#include "app/logo_scene.h"
#include "app/logo_scene_layout.h"
#include "app/main_scene_load.h"
#include "app/online/queued_analytics_sink.h"
#include "app/online/stats_server_address.h"
#include "app/scene/main_scene.h"
#include "app/screen_fit.h"
#include "app/video/video_panel.h"
#include "data/game_data_manager.h"
#include "level/compress_string.h"
#include "level/map_data.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/sdl/sdl_audio_backend.h"
#include "platform/audio/wav_clips.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/input/sdl/sdl_input.h"
#include "platform/net/curl_http_client.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/sdl_window.h"
#include "platform/services/application.h"
#include "platform/services/clipboard.h"
#include "platform/services/content_root.h"
#include "platform/services/localization_table.h"
#include "platform/services/sdl/sdl_clipboard.h"
#include "platform/services/system_url_opener.h"
#include "platform/store/data_folder.h"
#include "platform/store/preferences.h"
#include "platform/video/sdl/sdl_video_backend.h"
#include "platform/video/video_backend.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "ui/settings/game_setting_panel.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// The command line's window choice is applied once the main scene has run
// this many frames, after the settings panel applied the saved one.
constexpr int kCommandLineFrame = 2;

}  // namespace

bool StartLevelString(const std::string& levelString, std::ostream& err) {
  GameControl* control = GameControl::Instance;
  MapGenerator* generator = control ? control->mapGenerator.Get() : nullptr;
  if (!generator) return false;
  auto level = std::make_shared<MapData>();
  try {
    level->MapTildDatasFromStr(CompressString::GetDatasetByString(levelString, UnpackLimit::kLevelGrid));
  } catch (const std::exception& error) {
    err << "leapgrid: --level: " << error.what() << "\n";
    return false;
  }
  if (UiManager* ui = UiManager::Instance) {
    if (GameObject* start = ui->startPanel.Get()) start->SetActive(false);
    ui->scenePanel->Show();
  }
  generator->findMapData = level;
  control->levelType = LevelType::Find;
  control->GameStart();
  return true;
}

namespace {

// The table's name of a --language value, or empty.
std::string LanguageOption(const std::string& option) {
  if (option == "zh") return std::string(LocalizationTable::kChinese);
  if (option == "en") return std::string(LocalizationTable::kEnglish);
  return {};
}

void ApplyCommandLine(const ProgramOptions& options, SdlWindow& window) {
  if (options.windowMode != ProgramOptions::WindowMode::Saved) {
    window.SetFullScreen(options.windowMode == ProgramOptions::WindowMode::FullScreen);
    Application::ReportFullScreen(window.fullScreen());
  }
}

}  // namespace

std::filesystem::path GameFontFile() {
  const char* chosen = std::getenv("LEAPGRID_FONT");
  return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(kDefaultFontFile);
}

int RunGame(const ProgramOptions& options, std::ostream& out, std::ostream& err) {
  const bool screenshot = options.screenshotMode();
  std::vector<ScriptedInput> script;
  std::shared_ptr<SpriteTable> sprites;
  try {
    if (!options.inputScript.empty()) script = LoadInputScript(options.inputScript);
    sprites = std::make_shared<SpriteTable>(SpriteTable::Load(ContentPath("art/sprites.json")));
    sprites->CheckFiles();
  } catch (const std::exception& error) {
    err << "leapgrid: " << error.what() << "\n";
    return 1;
  }
  // The system's language until the saved choice (or the command line) says otherwise.
  LocalizationTable::Main().SetCurrentLanguage(SystemLanguage());

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SdlRenderer> renderer;
  try {
    WindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.fullScreen = options.windowMode == ProgramOptions::WindowMode::FullScreen;
    settings.softwareRenderer = screenshot;
    settings.vsync = !screenshot;
    settings.hidden = screenshot;
    window = std::make_unique<SdlWindow>(settings);
    renderer = std::make_unique<SdlRenderer>(window->renderer(), sprites, GameFontFile());
  } catch (const std::exception& error) {
    err << "leapgrid: " << error.what() << "\n";
    return 1;
  }
  SdlAudioBackend* sdlAudio = nullptr;  // owned by AudioOutput
  try {
    auto audio = std::make_unique<SdlAudioBackend>(ContentRoot());
    sdlAudio = audio.get();
    AudioOutput::SetBackend(std::move(audio));
  } catch (const std::exception& error) {
    // The game is played silent rather than not at all.
    log::Warning(error.what());
  }
  // After the audio backend: video sound goes into the device it opened.
  VideoOutput::SetBackend(std::make_unique<SdlVideoBackend>());
  Clipboard::SetBackend(std::make_unique<SdlClipboard>());
  Application::SetUrlOpener(SystemUrlOpener());
  SdlWindow* windowPtr = window.get();
  Application::SetFullScreenHandler([windowPtr](bool fullScreen) {
    windowPtr->SetFullScreen(fullScreen);
    Application::ReportFullScreen(windowPtr->fullScreen());
  });
  Application::ReportFullScreen(window->fullScreen());

  int exitCode = 0;
  {
    ManualClock manualClock;
    SteadyClock steadyClock;
    Engine engine(screenshot ? static_cast<const Clock&>(manualClock) : static_cast<const Clock&>(steadyClock));
    SdlInput sdlInput;
    sdlInput.OpenControllers();
    Input input(engine, sdlInput);
    SceneRenderer sceneRenderer(engine, *renderer, sprites);
    ActionRouter router(engine);
    ScreenFit fit(engine);
    // The level server and the other services are reached through it.
    CurlHttpClient http;
    http.Attach(engine);
    // Rewarded views and the banner promote the level server's own levels.
    HouseAdNetwork::Options adOptions;
    adOptions.serverUrl = StatsServerUrl();
    adOptions.appId = Application::productName();
  adOptions.openCreative = OpenHouseAdTarget;
    HouseAdNetwork adNetwork(engine, adOptions);
    // Analytics wait in the data folder until the statistics server takes them.
    QueuedAnalyticsSink::Options analyticsOptions;
    analyticsOptions.serverUrl = adOptions.serverUrl;
    analyticsOptions.appId = adOptions.appId;
    QueuedAnalyticsSink analytics(engine, analyticsOptions);

    // The save key is slow to derive on purpose; it is made while the logo shows.
    try {
      GameDataManager::PrepareSaveKey(ResolveDataFolder(options.dataDir));
    } catch (const std::exception&) {
      // No data folder: the main scene's load reports it.
    }
    Scene& logoScene = engine.scene();
    LogoScene& logo = BuildLogoScene(logoScene);
    std::shared_ptr<MainSceneLoad> load;
    int mainFrames = -1;  // frames the main scene has run; -1 before it exists
    logo.loadSceneAsync = [&](const std::string& name) {
      std::vector<MainSceneLoad::Step> steps;
      // Every clip is decoded while the logo shows, on the audio backend's
      // worker beside the pictures: the music's first play would otherwise
      // hold a frame of the start screen for a tenth of a second, and a long
      // clip read here would hold a frame of the logo as long.
      std::vector<AudioClipPtr> clips;
      for (const std::string& clip : LoadWavClips(engine.resources(), ContentPath("audio"), "audio")) {
        clips.push_back(FindAudioClip(engine.resources(), clip));
      }
      if (sdlAudio) sdlAudio->PreloadInBackground(clips);
      // The pictures likewise: a worker rasterises them, each step uploads one.
      renderer->textures().PreloadInBackground();
      const size_t count = sprites->sprites().size();
      for (size_t i = 0; i < count; ++i) {
        steps.push_back([&renderer] {
          if (!renderer->textures().NextPreloadReady()) return false;
          renderer->textures().PreloadNext();
          return true;
        });
      }
      steps.push_back([sdlAudio] { return !sdlAudio || sdlAudio->BackgroundPreloadDone(); });
      load = std::make_shared<MainSceneLoad>(engine, std::move(steps), [&, name] {
        // The data folder is first touched here, after everything else loaded.
        if (!options.dataDir.empty()) SetPersistentDataPath(options.dataDir);
        // A language named on the command line is kept as the player's
        // choice, so the first texts of the main scene are in it already.
        if (const std::string language = LanguageOption(options.language); !language.empty()) {
          PreferenceStore::Shared().SetString(GameSettingPanel::kLanguageKey, language);
          LocalizationTable::Main().SetCurrentLanguage(language);
        }
        Scene& main = engine.CreateScene(name);
        engine.SetActiveScene(main);
        GameDataManager::ResetStore(PersistentDataPath());
        MainSceneOptions sceneOptions;
        sceneOptions.screenWidth = renderer->screenWidth();
        sceneOptions.screenHeight = renderer->screenHeight();
        sceneOptions.ads.network = &adNetwork;
        sceneOptions.showPointer = screenshot && !options.inputScript.empty();
        sceneOptions.ads.analytics = &analytics;
        const MainScene scene = BuildMainScene(engine, sceneOptions);
        AddVideoPanel(*scene.uiManager, *scene.gameControl);
        engine.UnloadScene(logoScene);
        mainFrames = 0;
      });
      return load;
    };

    bool quit = false;
    SdlInput::WindowHooks hooks;
    hooks.onQuit = [&quit] { quit = true; };
    hooks.onToggleFullScreen = [windowPtr] { Application::SetFullScreen(!windowPtr->fullScreen()); };
    Application::SetQuitHandler([&quit] { quit = true; });
    size_t nextScripted = 0;
    // The start (logo, loading, the main scene's build and first frames) is
    // summed up apart from the frames of the running game.
    FrameTimes startTimes;
    FrameTimes sceneTimes;
    auto frameStart = std::chrono::steady_clock::now();
    for (int frame = 1; !quit; ++frame) {
      const auto workStart = std::chrono::steady_clock::now();
      while (nextScripted < script.size() && script[nextScripted].frame <= frame) {
        sdlInput.PushScripted(script[nextScripted++], window->id(), window->width(), window->height());
      }
      sdlInput.PumpEvents(hooks);
      const Viewport screen = ScreenFit::ScreenIn(renderer->outputWidth(), renderer->outputHeight());
      renderer->SetViewport(screen.x, screen.y, screen.width, screen.height);
      sdlInput.SetWindowSize(window->width(), window->height(), renderer->outputWidth(), renderer->outputHeight());
      sdlInput.SetViewport(screen.x, screen.y, screen.width, screen.height);
      fit.Apply(screen.width, screen.height);
      if (screenshot) manualClock.Advance(kFrameSeconds);
      try {
        engine.Frame();
      } catch (const std::exception& error) {
        err << "leapgrid: " << error.what() << "\n";
        exitCode = 1;
        break;
      }
      if (load && load->error()) {
        err << "leapgrid: " << *load->error() << "\n";
        exitCode = 1;
        break;
      }
      if (mainFrames >= 0 && ++mainFrames == kCommandLineFrame) {
        ApplyCommandLine(options, *window);
        if (!options.level.empty() && !StartLevelString(options.level, err)) {
          exitCode = 2;
          break;
        }
      }
      sdlInput.SetTextInput(router.textFieldFocused(), router.textFieldArea());
      if (screenshot && frame >= options.frames) {
        std::string why;
        if (!renderer->SaveScreenPng(options.screenshot, why)) {
          err << "leapgrid: " << why << "\n";
          exitCode = 1;
        }
        break;
      }
      window->Present();
      const double work = std::chrono::duration<double>(std::chrono::steady_clock::now() - workStart).count();
      (mainFrames >= kCommandLineFrame ? sceneTimes : startTimes).Add(work);
      if (!screenshot && window->rendererName() == "software") {
        // No vsync to wait on: hold the frame rate at 60.
        frameStart += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        std::this_thread::sleep_until(frameStart);
        if (std::chrono::steady_clock::now() - frameStart > std::chrono::milliseconds(100)) {
          frameStart = std::chrono::steady_clock::now();
        }
      }
      if (Application::quitRequested()) quit = true;
    }
    // The main scene keeps its settings there; the last change may still be on its way to the disk.
    if (mainFrames >= 0) PreferenceStore::Shared().Finish();
    if (options.frameReport) {
      out << "leapgrid: start: " << startTimes.Summary() << "\n";
      out << "leapgrid: main scene: " << sceneTimes.Summary() << "\n";
    }
  }
  // The last flush is still on its way to the disk.
  GameDataManager::FinishWriting();
  Application::SetFullScreenHandler({});
  VideoOutput::SetBackend(nullptr);
  AudioOutput::SetBackend(nullptr);
  Clipboard::SetBackend(nullptr);
  renderer.reset();
  window.reset();
  return exitCode;
}

}  // namespace leapgrid
