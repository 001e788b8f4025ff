/*
 * Checks the stored switch and the music timing of SoundManagerBase with a preference store in a
 * temporary folder and a headless audio backend. Make builds a manager with its button and two
 * images, and Seconds moves the manual clock, so a test can look just before and just after a
 * delay. The object pool is reset around each test because its state is shared between them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "audio/sound_manager_base.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/store/preferences.h"
#include "platform/store/scoped_temp_folder.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "play/pool/object_pool_manager.h"

namespace leapgrid {
namespace {

class SoundManagerBaseTest : public ::testing::Test {
 protected:
  SoundManagerBaseTest() { ObjectPoolManager::Reset(); }
  ~SoundManagerBaseTest() override { ObjectPoolManager::Reset(); }

  SoundManagerBase& Make() {
    GameObject& holder = scene.CreateGameObject("SoundManagerBase");
    // Inactive until the fields are set, so the manager does not start with its store, button or
    // images missing.
    holder.SetActive(false);
    SoundManagerBase& manager = holder.AddComponent<SoundManagerBase>();
    manager.bgm = theme;
    manager.preferences = &store;
    manager.audioButton = &scene.CreateGameObject("AudioButton").AddComponent<Button>();
    manager.audioEnabled = &scene.CreateGameObject("On").AddComponent<Image>();
    manager.audioDisabled = &scene.CreateGameObject("Off").AddComponent<Image>();
    holder.SetActive(true);
    return manager;
  }
  void Seconds(double seconds) { RunFrames(engine, clock, static_cast<int>(seconds * 60.0 + 0.5)); }

  ScopedTempFolder folder;
  // Declared after folder, which supplies its path; in reverse order of declaration the store is
  // also destroyed before the folder.
  PreferenceStore store{folder.path() / PreferenceStore::kFileName};
  HeadlessAudioBackend& out = AudioOutput::UseHeadless();
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  AudioClipPtr theme = MakeAudioClip("Theme", 3.0f);
};

TEST_F(SoundManagerBaseTest, TheStoredSwitchIsRestoredAndTheButtonFlipsIt) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool on;
  };
  for (const Case& c : {Case{"never stored", std::nullopt, true}, Case{"on", 1, true}, Case{"other value", 2, false}}) {
    SCOPED_TRACE(c.name);
    // The press in the previous case wrote the key, so each case has to start from an empty store.
    store.DeleteAll();
    if (c.stored) store.SetInt("Audio", *c.stored);
    SoundManagerBase& manager = Make();
    Seconds(0.1);
    EXPECT_EQ(manager.isAudioEnabled, c.on);
    EXPECT_EQ(manager.bgmAudio->mute(), !c.on) << "off mutes the music at 0";
    EXPECT_FLOAT_EQ(manager.bgmAudio->volume(), c.on ? 1.0f : 0.0f);
    EXPECT_EQ(manager.audioEnabled->gameObject().activeSelf(), c.on);
    EXPECT_EQ(manager.audioDisabled->gameObject().activeSelf(), !c.on);

    manager.audioButton->Press();
    EXPECT_EQ(manager.isAudioEnabled, !c.on);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store.GetInt("Audio", -1), c.on ? 0 : 1);
    EXPECT_EQ(manager.audioEnabled->gameObject().activeSelf(), !c.on);
    EXPECT_EQ(manager.bgmAudio->mute(), c.on);
    scene.Destroy(&manager.gameObject());
    Seconds(0.1);
    ObjectPoolManager::Reset();
  }
}

TEST_F(SoundManagerBaseTest, MusicChangesWaitASecondWithoutFadingAndAlwaysRepeat) {
  SoundManagerBase& manager = Make();
  // Past the 1 s start delay but short of the theme's end, so the change below cuts into its first
  // play.
  Seconds(1.5);
  ASSERT_EQ(out.PlayCount("Theme"), 1u);
  AudioClipPtr level = MakeAudioClip("Level", 1.0f);
  manager.ChangeBGM(level);
  EXPECT_EQ(manager.bgmAudio->clip(), level);
  EXPECT_FLOAT_EQ(manager.bgmAudio->volume(), 1.0f) << "no fade";
  Seconds(0.9);
  EXPECT_EQ(out.PlayCount("Level"), 0u);
  Seconds(0.2);
  EXPECT_EQ(out.PlayCount("Level"), 1u) << "1 s after the change";
  // The clock reaches 1.5 + 0.9 + 0.2 + 6.2 = 8.8 s, just past the second play due at about 8.5 s.
  Seconds(6.2);  // ends at 3.5 s, then 5 s of silence
  EXPECT_EQ(out.PlayCount("Level"), 2u);
  manager.ChangeBGM(level);
  EXPECT_EQ(out.PlayCount("Level"), 2u) << "the same clip changes nothing";

  AudioSource* effect = manager.SetAndPlaySound(level, {9.0f, 9.0f});
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().position(), Vector3{}) << "effects are not moved";
}

}  // namespace
}  // namespace leapgrid
