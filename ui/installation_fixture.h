// Test helper: one game installation on this machine, as a player starts it:
// the real main scene over its own data folder (save file and preferences),
// the real HTTP client (libcurl) and headless input, audio and drawing, on a
// manual clock. Tests that move something between installations through the
// real leapgrid-services make one after the other (the save store is one per
// process, so installations take turns).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/scene/main_scene.h"
#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/audio/audio_output.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/input/headless_input.h"
#include "platform/input/input.h"
#include "platform/net/curl_http_client.h"
#include "platform/services/application.h"
#include "platform/store/preferences.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_driver.h"
#include "play/play_statics.h"
#include "ui/ui_manager.h"

namespace leapgrid::testing {

class Installation {
 public:
  // Starts the installation and runs its first frame, with the first-run
  // hints already seen.
  explicit Installation(const std::filesystem::path& folder) : preferences_(folder / PreferenceStore::kFileName) {
    log::SetEnabled(false);
    ResetForThrowAwayRun(folder);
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

  // One frame of 1/60 s of game time, and a little real time for the services.
  void Frame() {
    RunFrames(engine_, clock_, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  // Frames until `done`; false when it never held.
  bool Await(const std::function<bool()>& done, int frames = 1500) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }
  // Frames until no request of this installation is in flight and their
  // answers were handled (the waits poll every 0.1 s).
  bool Settle() {
    const bool idle = Await([&] { return http_.inFlight() == 0; });
    for (int i = 0; i < 12; ++i) Frame();
    return idle;
  }
  // Clicks the widget at `path` where it is on screen, then runs a frame.
  bool Click(const std::string& path) {
    const bool clicked = driver_.Click(path);
    Frame();
    return clicked;
  }
  // The text of the newest tip, or empty.
  std::string TopTip() const {
    Transform* tip = NewestTip("Tip");
    const Text* text = tip ? tip->gameObject().GetComponent<Text>() : nullptr;
    return text ? text->text() : std::string();
  }
  // Frames until the newest tip reads the translation of `term`.
  bool AwaitTip(const std::string& term) {
    const std::string text = GameTools::GetTranslation(term);
    return Await([&] { return TopTip() == text; });
  }
  // Presses "Close", "Yes" or "No" of the newest tip, then runs a frame.
  bool Answer(const std::string& button) {
    Transform* target = NewestTip(button);
    Vector2 at;
    if (!target || !driver_.ScreenCenter(target->gameObject(), at)) return false;
    driver_.PointerDownAt(at);
    driver_.PointerUpAt(at);
    Frame();
    return true;
  }
  std::string TextOf(const std::string& path) const {
    GameObject* object = driver_.Find(path);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->text() : "<missing " + path + ">";
  }

 private:
  Transform* NewestTip(const std::string& child) const {
    Transform* root = ui().tipsRoot.Get();
    if (!root || root->childCount() == 0) return nullptr;
    return root->GetChild(root->childCount() - 1)->Find(child);
  }

  PreferenceStore preferences_;
  ManualClock clock_;
  Engine engine_{clock_};
  HeadlessInput backend_;
  Input input_{engine_, backend_};
  UiTestDriver driver_{engine_, clock_, backend_};
  CurlHttpClient http_;
  MainScene main_;
};

}  // namespace leapgrid::testing
