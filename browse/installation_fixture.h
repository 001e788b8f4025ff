// Test helper: one game installation for the tests that run the real
// leapgrid-services: its own save folder, the real main scene and the real
// HTTP client (libcurl) under the real ServerRequest. The save store is one
// per process, so several installations take turns.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "level/tile_grid.h"
#include "platform/audio/audio_output.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/net/curl_http_client.h"
#include "platform/services/application.h"
#include "platform/store/preferences.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_driver.h"
#include "play/play_statics.h"
#include "ui/main_scene.h"
#include "ui/ui_manager.h"

namespace leapgrid::testing {

// One game installation: its save folder, its main scene, the real HTTP client.
class Installation {
 public:
  explicit Installation(const std::filesystem::path& folder)
      : preferences_(folder / PreferenceStore::kFileName) {
    log::SetEnabled(false);
    ResetPlayStatics();
    Application::ResetForTests();
    GameDataManager::ResetStore(folder);
    GameDataManager::settings.kdfIterations = 1;
    AudioOutput::UseHeadless();
    http_.Attach(engine_);
    MainSceneOptions options;
    options.switchLogOff = false;
    options.preferences = &preferences_;
    main_ = BuildMainScene(engine_, options);
    GameDataManager::guide.roleTip = true;
    Frame();
  }
  ~Installation() {
    GameDataManager::SaveCacheToFile();
    ResetPlayStatics();
    log::SetEnabled(true);
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  UiManager& ui() const { return *main_.uiManager; }
  GameControl& control() const { return *main_.gameControl; }
  UiTestDriver& driver() { return driver_; }
  std::string PlayerId() const { return GameDataManager::playerData.playerId.value_or(""); }

  // One frame of 1/60 s of game time, a little real time for the server.
  void Frame() {
    RunFrames(engine_, clock_, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  // Frames until `done`; false when it never held (the server did not answer).
  bool Await(const std::function<bool()>& done, int frames = 1200) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }
  bool Click(const std::string& path) { return driver_.Click(path); }
  // Frames until no request of this installation is in flight and their
  // answers were handled (the waits poll every 0.1 s).
  bool Settle() {
    const bool idle = Await([&] { return http_.inFlight() == 0; });
    for (int i = 0; i < 12; ++i) Frame();
    return idle;
  }
  // Closes the newest plain tip.
  bool CloseTip() {
    Transform* root = ui().tipsRoot.Get();
    if (!root || root->childCount() == 0) return false;
    Transform* close = root->GetChild(root->childCount() - 1)->Find("Close");
    Vector2 at;
    if (!close || !driver_.ScreenCenter(close->gameObject(), at)) return false;
    driver_.PointerDownAt(at);
    driver_.PointerUpAt(at);
    Frame();
    return true;
  }
  // The text of the newest tip; empty when none is up.
  std::string TopTip() const {
    Transform* root = ui().tipsRoot.Get();
    if (!root || root->childCount() == 0) return {};
    Transform* tip = root->GetChild(root->childCount() - 1)->Find("Tip");
    const Text* text = tip ? tip->gameObject().GetComponent<Text>() : nullptr;
    return text ? text->text() : std::string();
  }
  std::string TextOf(const std::string& path) const {
    GameObject* object = driver_.Find(path);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->text() : "<missing " + path + ">";
  }

 private:
  PreferenceStore preferences_;
  ManualClock clock_;
  Engine engine_{clock_};
  HeadlessInput backend_;
  Input input_{engine_, backend_};
  UiTestDriver driver_{engine_, clock_, backend_};
  CurlHttpClient http_;
  MainScene main_;
};

// A level its maker clears by running right to the exit, no jump needed.
inline MapData RunRightLevel(const std::string& title) {
  TileGrid grid(kMapWidth, kMapHeight);
  for (int x = 0; x < kMapWidth; ++x) grid(x, 0) = 10;
  grid(1, 1) = 20;
  grid(6, 1) = 30;
  MapData level;
  level.mapTileDatas = grid;
  level.title = title;
  return level;
}

}  // namespace leapgrid::testing
