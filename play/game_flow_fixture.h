// Test fixture for the flows of game control and the UI manager: the real
// main scene (app/scene/main_scene.h) in an engine on a manual clock, with headless
// input, a UI driver that clicks by path, a recording level server and a
// throw-away save store and preferences store.
//
// Levels are small grids of real tiles: the character runs right from x 1
// and either reaches the exit (WinGrid) or a spike (DeathGrid) without any
// jump, so a flow can play them to the end by waiting.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/main_scene.h"
#include "app/shared/game_tools.h"
#include "browse/choose_level_panel.h"
#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "level/tile_grid.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/services/application.h"
#include "platform/services/localization_table.h"
#include "platform/store/preferences.h"
#include "platform/store/scoped_temp_folder.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_driver.h"
#include "play/ad_policy_port.h"
#include "play/game_control.h"
#include "play/play_statics.h"
#include "play/sim/map_generator.h"
#include "play/sim/player.h"
#include "ui/level_server_port.h"
#include "ui/ui_manager.h"

namespace leapgrid::testing {

// A level server that answers every request at once with data and remembers it.
class RecordingLevelServer final : public LevelServerPort {
 public:
  struct Call {
    std::string operation;
    std::string argument;
    int32_t change = 0;
  };
  std::vector<Call> calls;
  // When false every request fails with no text.
  bool succeed = true;

  void AddLevelPlay(int32_t levelId, ServerHandlers handlers) override {
    Answer({"add_level_play", std::to_string(levelId), 0}, handlers);
  }
  void AddLevelPass(int32_t levelId, ServerHandlers handlers) override {
    Answer({"add_level_pass", std::to_string(levelId), 0}, handlers);
  }
  void AddRecordFail(int32_t levelId, int32_t change, ServerHandlers handlers) override {
    Answer({"add_recordfail", std::to_string(levelId), change}, handlers);
  }
  void SetPlayerPassedLevelCount(int32_t count, ServerHandlers handlers) override {
    Answer({"set_player_passed_level_count", std::to_string(count), 0}, handlers);
  }
  void ChangeName(const std::string& playerId, const std::string& name, ServerHandlers handlers) override {
    (void)playerId;
    Answer({"change_name", name, 0}, handlers);
  }
  void AddLike(const std::string& levelId, int32_t change, ServerHandlers handlers) override {
    Answer({"add_like_new", levelId, change}, handlers);
  }

  int Count(const std::string& operation) const {
    int n = 0;
    for (const Call& call : calls) n += call.operation == operation ? 1 : 0;
    return n;
  }
  const Call* Last(const std::string& operation) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->operation == operation) return &*it;
    }
    return nullptr;
  }

 private:
  void Answer(Call call, const ServerHandlers& handlers) {
    calls.push_back(std::move(call));
    if (succeed && handlers.onData) handlers.onData("1");
    if (!succeed && handlers.onError) handlers.onError("");
  }
};

// An ad policy whose rewarded ads complete when the test says so; a granted
// reward closes the ad offer, as every real grant does.
class ScriptedAdPolicy final : public AdPolicyPort {
 public:
  std::vector<std::string> played;
  std::function<void()> pending;

  void PlayAd(std::function<void()> onCompleted, const std::string& adsType) override {
    played.push_back(adsType);
    pending = std::move(onCompleted);
  }
  void ShowAdsCountDownPanel(float, std::function<void()>) override {}
  void HideAdsCountDownPanel() override {}
  void Complete() {
    auto reward = std::move(pending);
    pending = nullptr;
    if (reward) reward();
    if (UiManager* ui = UiManager::Instance) ui->DestroyAdsTip();
  }
};

class GameFlowTest : public ::testing::Test {
 protected:
  GameFlowTest() {
    // Game control and the UI manager log every lock and pause; tests that
    // read the log capture it (log::ScopedCapture).
    log::SetEnabled(false);
    ResetForThrowAwayRun(saveFolder.path());
  }
  ~GameFlowTest() override {
    log::SetEnabled(true);
    ResetPlayStatics();
    GameDataManager::showLoadErrorTip = nullptr;
    // The settings may have switched the game's table to another language.
    LocalizationTable::Main().SetCurrentLanguage(LocalizationTable::kChinese);
    Application::ResetForTests();
  }

  // Builds the main scene; every creation step has run, no first-active step yet.
  void Build(MainSceneOptions options = {}) {
    options.switchLogOff = false;
    if (!options.preferences) options.preferences = &preferences;
    main = BuildMainScene(engine, options);
    control = main.gameControl;
    ui = main.uiManager;
    generator = main.mapGenerator;
    control->levelServer = &server;
    control->adPolicy = &ads;
    ui->levelServer = &server;
  }
  // Builds and runs the first frame (every first-active step), with the
  // first-run tips already seen so they do not cover the level.
  void BuildAndStart() {
    Build();
    GameDataManager::guide.roleTip = true;
    Frame();
  }

  void Frame(int count = 1) { RunFrames(engine, clock, count); }
  void Seconds(double seconds) { Frame(static_cast<int>(seconds * 60.0 + 0.5)); }
  // Frames until `done` holds; false if it never did within `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  Player* player() const { return control->player.Get(); }
  bool IsActive(const ObjectHandle& object) const {
    const GameObject* o = object.Get();
    return o && o->activeInHierarchy();
  }
  bool Click(const std::string& path) { return driver.Click(path); }
  ChooseLevelPanel& Browser() const { return *driver.Find("Canvas/ChooseLevelPanel")->GetComponent<ChooseLevelPanel>(); }
  // The text of the newest tip on screen, or empty.
  std::string TopTipText() const {
    Transform* root = ui->tipsRoot.Get();
    if (!root || root->childCount() == 0) return {};
    Transform* tip = root->GetChild(root->childCount() - 1)->Find("Tip");
    const Text* text = tip ? tip->gameObject().GetComponent<Text>() : nullptr;
    return text ? text->text() : std::string();
  }
  int TipCount() const {
    Transform* root = ui->tipsRoot.Get();
    int live = 0;
    for (int i = 0; root && i < root->childCount(); ++i) live += root->GetChild(i)->gameObject().isDestroying() ? 0 : 1;
    return live;
  }
  // Presses a button of the newest tip ("Close", "Yes" or "No") where it is
  // on screen; false when that tip has no such button or something covers it.
  bool AnswerTip(const std::string& button) {
    Transform* root = ui->tipsRoot.Get();
    if (!root || root->childCount() == 0) return false;
    Transform* target = root->GetChild(root->childCount() - 1)->Find(button);
    Vector2 at;
    if (!target || !driver.ScreenCenter(target->gameObject(), at)) return false;
    GameObject* hit = driver.TopmostAt(at);
    if (!hit || !hit->transform().IsChildOf(*target)) return false;
    driver.PointerDownAt(at);
    driver.PointerUpAt(at);
    return true;
  }

  // A found level (or any other source's level) from a grid.
  static std::shared_ptr<MapData> Level(const TileGrid& grid, std::string levelId = {}, std::string creatorId = {}) {
    auto level = std::make_shared<MapData>();
    level->mapTileDatas = grid;
    if (!levelId.empty()) level->levelId = levelId;
    if (!creatorId.empty()) level->creatorId = creatorId;
    return level;
  }
  // Ground along the bottom, the start at x 1, the exit at `exitX`.
  static TileGrid WinGrid(int exitX = 5) {
    TileGrid grid(kMapWidth, kMapHeight);
    for (int x = 0; x < kMapWidth; ++x) grid(x, 0) = 10;
    grid(1, 1) = 20;
    grid(exitX, 1) = 30;
    return grid;
  }
  // Ground along the bottom, the start at x 1, a spike at `spikeX`.
  static TileGrid DeathGrid(int spikeX = 4) {
    TileGrid grid(kMapWidth, kMapHeight);
    for (int x = 0; x < kMapWidth; ++x) grid(x, 0) = 10;
    grid(1, 1) = 20;
    grid(spikeX, 1) = 40;
    grid(14, 1) = 30;
    return grid;
  }

  // Starts the level the way a browser panel does, then taps start.
  void StartLevel(LevelType type, int32_t index = 0) {
    // Where the browser would be: the start screen is already closed.
    if (GameObject* start = ui->startPanel.Get()) start->SetActive(false);
    ui->chooseLevelPanel->Hide();
    // So are the panels an earlier level led back to (favourites, collections).
    for (const char* panel : {"Canvas/ChooseFavoritePanel", "Canvas/CollectionPanel"}) {
      if (GameObject* shown = driver.Find(panel)) shown->SetActive(false);
    }
    control->levelType = type;
    generator->mapIndex = index;
    control->GameStart();
    Frame();
  }
  void TapStart() {
    ASSERT_TRUE(Click("Canvas/LevelPanel/StartButton")) << driver.lastFailure();
  }
  bool WaitForEnd() {
    return RunUntil([this] { return control->isGameEnd; });
  }

  ScopedTempFolder saveFolder{"leapgrid-flow"};
  // The settings' store, beside the save file.
  PreferenceStore preferences{saveFolder.path() / PreferenceStore::kFileName};
  HeadlessAudioBackend& audio = AudioOutput::UseHeadless();
  ManualClock clock;
  Engine engine{clock};
  HeadlessInput backend;
  Input input{engine, backend};
  UiTestDriver driver{engine, clock, backend};
  RecordingLevelServer server;
  ScriptedAdPolicy ads;
  MainScene main;
  GameControl* control = nullptr;
  UiManager* ui = nullptr;
  MapGenerator* generator = nullptr;
};

}  // namespace leapgrid::testing
