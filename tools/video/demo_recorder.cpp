/*
 * Turns a level and its record into a stream of pictures and sound for a sink. RecordDemo first
 * runs the record through the headless runner, then builds a DemoGame, opens the level in it and
 * starts the replay. From then on it steps the game one frame at a time, handing over the sound of
 * each frame and a picture at a fixed interval, until some time after the win. The game's clock is
 * moved by hand, so the result does not depend on how fast the machine draws. Failures found here
 * are thrown as DemoError.
 */
#include "tools/video/demo_recorder.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/game_program.h"
#include "app/scene/main_scene.h"
#include "app/screen_fit.h"
#include "data/game_data_manager.h"
#include "level/compress_string.h"
#include "level/map_data.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/mixdown_audio_backend.h"
#include "platform/audio/wav_clips.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/render/pixel_image.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/surface_renderer.h"
#include "platform/render/sprite_table.h"
#include "platform/services/content_root.h"
#include "platform/services/localization_table.h"
#include "platform/store/preferences.h"
#include "platform/store/scoped_temp_folder.h"
#include "play/game_control.h"
#include "play/play_statics.h"
#include "play/sim/level_runner.h"
#include "play/sim/map_generator.h"
#include "play/sim/play_assets.h"
#include "ui/settings/game_setting_panel.h"
#include "ui/ui_manager.h"

namespace leapgrid::video {
namespace {

constexpr int kGameFramesPerSecond = 60;
constexpr double kFrameSeconds = 1.0 / kGameFramesPerSecond;
// The replay runs at this share of the game's speed.
constexpr float kReplaySpeed = 0.8f;
// Room for the cover to close over the level before the demonstration.
constexpr int kMaxCoverFrames = 5 * kGameFramesPerSecond;

// An empty handle counts as inactive, so the wait for the tutorial panel simply goes on.
bool IsActive(const ObjectHandle& handle) {
  const GameObject* object = handle.Get();
  return object && object->activeInHierarchy();
}

// The record must win before anything is drawn; its steps tell the length.
int32_t CheckRecordWins(const MapData& level, const std::string& what) {
  LevelRunOptions run;
  run.record = level.mapRecord->tick;
  run.timeScale = kReplaySpeed;
  const LevelRunResult result = RunLevel(level, run);
  // Any other outcome, not just a death, refuses the record.
  if (result.outcome != RunOutcome::Win) {
    throw DemoError(fmt::format("the record of {} does not win it: the run ends in {} after {} steps", what,
                                RunOutcomeName(result.outcome), result.steps));
  }
  return result.steps;
}

// The game's main scene with a throw-away save, drawn into memory. It starts
// from what a fresh process has, whatever ran in this one before (the check
// of the record, an earlier demonstration).
class DemoGame {
 public:
  // Members are built in the order they are declared, not in the order of this list: the save
  // folder exists before the preferences take a path in it, the surface before its renderer, and
  // the engine and input backend before the input that uses them. Keep that order when adding
  // members.
  explicit DemoGame(const DemoOptions& options)
      : options_(options),
        preferences_(save_.path() / PreferenceStore::kFileName),
        sprites_(std::make_shared<SpriteTable>(SpriteTable::Load(ContentPath("art/sprites.json")))),
        surface_(options.width, options.height),
        renderer_(surface_.renderer(), sprites_, GameFontFile()),
        input_(engine_, inputBackend_),
        sceneRenderer_(engine_, renderer_, sprites_),
        fit_(engine_) {
    auto mixer = std::make_unique<MixdownAudioBackend>(ContentRoot(), options.sampleRate);
    // The pointer is taken before the backend is moved away, because Frame() still has to pull the
    // mixed sound from it.
    mixer_ = mixer.get();
    AudioOutput::SetBackend(std::move(mixer));
    ResetForThrowAwayRun(save_.path());
    preferences_.SetString(GameSettingPanel::kLanguageKey, options.language);
    LocalizationTable::Main().SetCurrentLanguage(options.language);
    LoadWavClips(engine_.resources(), ContentPath("audio"), "audio");
    MainSceneOptions sceneOptions;
    sceneOptions.screenWidth = options.width;
    sceneOptions.screenHeight = options.height;
    sceneOptions.preferences = &preferences_;
    main_ = BuildMainScene(engine_, sceneOptions);
    // A player who reaches a demonstration has seen the first-run hints.
    GameDataManager::guide.roleTip = true;
    GameDataManager::guide.firstSetLoginTip = true;
    GameDataManager::guide.coinTip = true;
    GameDataManager::guide.healthTip = true;
  }
  // The audio output is process-wide and outlives this object. The body runs before the members
  // are destroyed, so the backend is detached while the engine and its resources still exist.
  ~DemoGame() { AudioOutput::SetBackend(nullptr); }
  DemoGame(const DemoGame&) = delete;
  DemoGame& operator=(const DemoGame&) = delete;

  // One step of the game and its sound. The clock must advance before the engine runs, and the
  // mixing comes last so that it picks up what the frame started.
  void Frame() {
    fit_.Apply(options_.width, options_.height);
    clock_.Advance(kFrameSeconds);
    engine_.Frame();
    ++frames_;
    // The sound due is worked out from the total frame count, so rounding never adds up. At 44100
    // Hz a frame gets 735 sample frames; at 22050 Hz, where the share is 367.5, frames get 367 and
    // 368 in turn.
    const int64_t due = static_cast<int64_t>(frames_) * options_.sampleRate / kGameFramesPerSecond;
    sound_.clear();
    mixer_->Mix(static_cast<int>(due - mixed_), sound_);
    mixed_ = due;
  }
  // Holds the last frame's sound only; the next Frame() overwrites it.
  const std::vector<float>& sound() const { return sound_; }
  // The picture is read into one reused buffer, so the reference shows the new content after the
  // next call.
  const PixelImage& Picture() {
    if (!renderer_.ReadScreen(picture_)) throw DemoError("the game's picture cannot be read back");
    return picture_;
  }
  MainScene& main() { return main_; }

 private:
  DemoOptions options_;
  ScopedTempFolder save_{"leapgrid-video"};
  PreferenceStore preferences_;
  std::shared_ptr<SpriteTable> sprites_;
  SurfaceRenderer surface_;
  SdlRenderer renderer_;
  ManualClock clock_;
  Engine engine_{clock_};
  HeadlessInput inputBackend_;
  Input input_;
  SceneRenderer sceneRenderer_;
  ScreenFit fit_;
  // Not owned: the backend belongs to AudioOutput, and this is valid until the destructor replaces
  // it.
  MixdownAudioBackend* mixer_ = nullptr;
  MainScene main_;
  int64_t frames_ = 0;
  // Sample frames mixed so far; the difference to the amount due is what the next frame asks for.
  int64_t mixed_ = 0;
  std::vector<float> sound_;
  PixelImage picture_;
};

}  // namespace

// `index` counts from 0, while the messages count from 1 as players do: index 0 is reported as
// level 1.
std::shared_ptr<MapData> CampaignLevel(int index) {
  const std::filesystem::path file = ContentPath(kMapDataSOPath);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DemoError(file.string() + " cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  MapDataSO list;
  try {
    list = ParseMapDataSO(text.str(), file.string());
  } catch (const PlayAssetError& error) {
    throw DemoError(error.what());
  }
  const auto count = static_cast<int>(list.defaultMapStrs.size());
  if (index < 0 || index >= count) {
    throw DemoError(fmt::format("the campaign has levels 1 to {}, not {}", count, index + 1));
  }
  const MapCompressedStr& entry = list.defaultMapStrs[static_cast<size_t>(index)];
  auto level = std::make_shared<MapData>();
  try {
    level->MapTildDatasFromStr(CompressString::GetDatasetByString(entry.compressedStr, UnpackLimit::kLevelGrid));
  } catch (const std::exception& error) {
    throw DemoError(fmt::format("campaign level {} is broken: {}", index + 1, error.what()));
  }
  level->mapRecord->tick = MapRecord::StrToTick(entry.recordStr);
  return level;
}

DemoSummary RecordDemo(const Demo& demo, const DemoOptions& options, DemoSink& sink) {
  // The test for zero or less comes first, as it guards the remainder. 30 divides 60 and passes;
  // 25 leaves 10 and is refused.
  if (options.framesPerSecond <= 0 || kGameFramesPerSecond % options.framesPerSecond != 0) {
    throw DemoError(fmt::format("{} pictures a second do not divide the game's {}", options.framesPerSecond,
                                kGameFramesPerSecond));
  }
  // With both set, the campaign index wins and `demo.level` is ignored.
  const std::shared_ptr<MapData> level = demo.campaignIndex ? CampaignLevel(*demo.campaignIndex) : demo.level;
  if (!level) throw DemoError("no level to show");
  const std::string what = demo.campaignIndex ? fmt::format("campaign level {}", *demo.campaignIndex + 1) : "the level";
  DemoSummary summary;
  summary.steps = CheckRecordWins(*level, what);

  DemoGame game(options);
  GameControl& control = *game.main().gameControl;
  UiManager& ui = *game.main().uiManager;
  MapGenerator& generator = *game.main().mapGenerator;
  game.Frame();
  game.Frame();
  // The level opened from its list, as the player opens it.
  if (GameObject* start = ui.startPanel.Get()) start->SetActive(false);
  // A campaign level is handed over by its index, any other as the map object itself.
  if (demo.campaignIndex) {
    control.levelType = LevelType::Default;
    generator.mapIndex = *demo.campaignIndex;
  } else {
    control.levelType = LevelType::Find;
    generator.findMapData = level;
  }
  control.GameStart();
  game.Frame();
  if (control.isGameEnd) throw DemoError(what + " cannot be built");
  control.PlayRecord();

  // The demonstration begins once the cover has closed and the level is rebuilt.
  int waited = 0;
  // Waits at most 300 frames (5 s). None of these reach the sink except the last, the one in which
  // the panel became active.
  do {
    game.Frame();
    if (++waited > kMaxCoverFrames) throw DemoError("the demonstration did not begin");
  } while (!IsActive(ui.tutorialPanel));

  const int every = kGameFramesPerSecond / options.framesPerSecond;
  const auto maxFrames = static_cast<int64_t>(options.maxSeconds * kGameFramesPerSecond);
  const auto tailFrames = static_cast<int64_t>(options.tailSeconds * kGameFramesPerSecond);
  int64_t frame = 0;
  int64_t endsAt = -1;
  for (;; ++frame) {
    // Frame 0 has already been run by the wait above, so it is captured before the game steps
    // again.
    if (frame > 0) game.Frame();
    sink.Sound(game.sound());
    // At 30 pictures a second `every` is 2: frames 0, 2, 4 give pictures, while the sound of the
    // odd frames is passed on too.
    if (frame % every == 0) {
      sink.Picture(game.Picture());
      ++summary.pictures;
    }
    // `endsAt` stays -1 until the game ends, so the end is handled once.
    if (endsAt < 0 && control.isGameEnd) {
      // A death restarts the level; a win does not.
      if (control.isGameStartPending()) {
        throw DemoError(fmt::format("the demonstration of {} ends in death in the game, though it won headless", what));
      }
      endsAt = frame + tailFrames;
    }
    // Stops only on the last frame of a picture's span, so sound and pictures have equal length.
    // With a win at frame 101 and a tail of 90 frames, it stops at frame 191: 192 frames of sound
    // and 96 pictures, both 3.2 s.
    if (endsAt >= 0 && frame >= endsAt && frame % every == every - 1) break;
    // The limit counts from the first captured frame and includes the tail; 180 s allows frames up
    // to 10,800.
    if (frame > maxFrames) throw DemoError(fmt::format("the demonstration of {} did not end", what));
  }
  return summary;
}

}  // namespace leapgrid::video
