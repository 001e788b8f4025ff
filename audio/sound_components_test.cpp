// The sound components on objects of a scene with a real sound manager:
// effects played when shown, loops paused and resumed, fades, music changes,
// button clicks and animation groups in step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/animator_async.h"
#include "audio/change_bgm.h"
#include "audio/play_loop_sound.h"
#include "audio/play_sound.h"
#include "audio/sound_manager.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "play/pool/object_pool_manager.h"
#include "play/sim/headless_host.h"

namespace leapgrid {
namespace {

class SoundComponentsTest : public ::testing::Test {
 protected:
  SoundComponentsTest() {
    ObjectPoolManager::Reset();
    AnimatorAsync::ResetGroups();
    GameObject& holder = scene.CreateGameObject("SoundManager");
    // Kept hidden until the fields are set, because Awake hands buttonSound to the button source.
    holder.SetActive(false);
    sound = &holder.AddComponent<SoundManager>();
    sound->buttonSound = click;
    sound->isPlayOnAwake = false;
    holder.SetActive(true);
    host = &scene.CreateGameObject("Host").AddComponent<HeadlessHost>();
    Frame();
  }
  ~SoundComponentsTest() override {
    ObjectPoolManager::Reset();
    AnimatorAsync::ResetGroups();
  }
  void Frame(int count = 1) { RunFrames(engine, clock, count); }
  // Converts at 60 frames per second, rounded to whole frames: 1.7 s gives 102 and 0.05 s gives 3.
  void Seconds(double seconds) { Frame(static_cast<int>(seconds * 60.0 + 0.5)); }
  // A hidden object with `T` on it; shown by the test.
  template <class T>
  T& Hidden(const std::string& name) {
    GameObject& o = scene.CreateGameObject(name);
    o.SetActive(false);
    return o.AddComponent<T>();
  }
  // Sources under the manager playing `clip` now.
  int Playing(const AudioClipPtr& clip) const {
    // Goes through the objects of the scene, so a loop parented to its own PlaySound object is
    // counted too.
    int n = 0;
    for (size_t i = 0; i < scene.objectCount(); ++i) {
      if (auto* source = scene.objectAt(i).GetComponent<AudioSource>()) {
        n += source->isPlaying() && source->clip() == clip ? 1 : 0;
      }
    }
    return n;
  }

  // The order of these members matters: they are initialised top down, so the headless backend is
  // in use before the engine is built, and scene refers to an engine that already exists.
  HeadlessAudioBackend& out = AudioOutput::UseHeadless();
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  SoundManager* sound = nullptr;
  HeadlessHost* host = nullptr;
  AudioClipPtr click = MakeAudioClip("Click", 0.2f);
  AudioClipPtr boom = MakeAudioClip("Boom", 1.5f);
  AudioClipPtr hum = MakeAudioClip("Hum", 2.0f);
  AudioClipPtr theme = MakeAudioClip("Theme", 30.0f);
};

// Each row shows one object twice. {1, 0} means the first showing plays and the second is silent,
// because hasPlay is already true by then.
TEST_F(SoundComponentsTest, AnEffectPlaysAFrameAfterEachShowingOrOnlyTheFirst) {
  struct Case {
    bool awake, once;
    std::vector<int> playsPerShowing;
  };
  const Case cases[] = {{true, false, {1, 1}}, {false, true, {1, 0}}, {false, false, {0, 0}}};
  for (const Case& c : cases) {
    auto& effect = Hidden<PlaySound>("Effect");
    effect.isPlayAwake = c.awake;
    effect.isPlayAwakeOnce = c.once;
    effect.clip = boom;
    std::vector<int> plays;
    for (int showing = 0; showing < 2; ++showing) {
      effect.gameObject().SetActive(true);
      EXPECT_EQ(Playing(boom), 0) << "not in the frame it is shown";
      Frame();
      plays.push_back(Playing(boom));
      effect.gameObject().SetActive(false);
      // 1.7 s outlasts the 1.5 s of boom, so a source left from the first showing cannot be
      // counted in the second.
      Seconds(1.7);  // the effect ends and its source goes back to the pool
    }
    EXPECT_EQ(plays, c.playsPerShowing) << c.awake << c.once;
    scene.Destroy(&effect.gameObject());
  }
}

TEST_F(SoundComponentsTest, RandomEffectWithoutClipsPlaysNothing) {
  auto& effect = Hidden<PlaySound>("Effect");
  effect.isRandom = true;
  effect.clip = boom;
  effect.gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(Playing(boom), 0);
  EXPECT_EQ(effect.clip, nullptr);
  // With one entry the pick can only be index 0, so the result does not depend on the generator.
  effect.randomClips = {hum};
  effect.Play();
  EXPECT_EQ(Playing(hum), 1);
}

TEST_F(SoundComponentsTest, ALoopIsOneSourcePausedWhileHiddenAndRemovedWithItsObject) {
  auto& loop = Hidden<PlaySound>("Loop");
  loop.isLoop = true;
  loop.isSetAudoAsChild = true;
  loop.clip = hum;
  loop.gameObject().SetActive(true);
  Frame();
  AudioSource* source = loop.audioSource.Get();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->transform().IsChildOf(loop.transform())) << "it follows the object";
  loop.gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  loop.gameObject().SetActive(true);
  // Gives the routine started by the second showing time to finish. Its Play finds audioSource set
  // and returns, so no second source appears.
  Frame(2);
  EXPECT_EQ(loop.audioSource.Get(), source) << "shown again: the same source, resumed";
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Playing(hum), 1);
  ASSERT_EQ(sound->loopAudios.size(), 1u);
  // The source hangs under the PlaySound object, not under the manager, so only its entry in
  // loopAudios lets this change reach it.
  sound->ChangeEffectVolume(0.5f);
  EXPECT_EQ(source->volume(), 0.5f) << "loops follow the effect volume";

  // Copied beforehand, because loop is destroyed with its object and its fields must not be read
  // afterwards.
  const Handle<AudioSource> kept = loop.audioSource;
  scene.Destroy(&loop.gameObject());
  Frame();
  EXPECT_EQ(kept.Get(), nullptr) << "the loop's source goes with its object";
  EXPECT_EQ(Playing(hum), 0);
}

// With a fadeTime of 2 s at 60 frames per second, each frame moves the factor by 1/120. After 1 s
// it is about 0.5, so the volume is near 0.5 x 0.8 = 0.4.
TEST_F(SoundComponentsTest, LoopFadesInAndOutOverItsFadeTime) {
  sound->ChangeEffectVolume(0.8f);
  auto& loop = Hidden<PlayLoopSound>("Fan");
  loop.clip = hum;
  loop.gameObject().SetActive(true);
  // Lets Start add the source first; a Play before that would only set the target.
  Frame();
  loop.Play();
  Seconds(1.0);
  EXPECT_NEAR(loop.audioSource->volume(), 0.4f, 0.03f);
  // 60 + 63 = 123 frames have now passed, more than the 120 the fade needs, so Toward has clamped
  // at the target and the tight float comparison holds.
  Seconds(1.05);
  EXPECT_FLOAT_EQ(loop.audioSource->volume(), 0.8f) << "the effect volume after 2 s";
  loop.Stop();
  Seconds(2.05);
  EXPECT_FLOAT_EQ(loop.audioSource->volume(), 0.0f);
  EXPECT_TRUE(loop.audioSource->isPlaying()) << "it keeps running silent";
}

TEST_F(SoundComponentsTest, MusicChangesWhenShownOnceOrEveryTime) {
  sound->isBgmFade = false;
  auto& every = Hidden<ChangeBGM>("Level");
  every.bgm = theme;
  every.isAutoStart = true;
  every.gameObject().SetActive(true);
  Seconds(0.05);
  EXPECT_NE(sound->bgmAudio->clip(), theme) << "0.1 s after it is shown";
  Seconds(0.1);
  EXPECT_EQ(sound->bgmAudio->clip(), theme);

  // Hidden before the 0.1 s: no change.
  sound->ChangeBGM(hum);
  every.gameObject().SetActive(false);
  every.gameObject().SetActive(true);
  every.gameObject().SetActive(false);
  // Well past 0.1 s, so a wait that survived the hiding would have switched the music by now.
  Seconds(0.3);
  EXPECT_EQ(sound->bgmAudio->clip(), hum);

  auto& once = Hidden<ChangeBGM>("Menu");
  once.bgm = theme;
  once.isAutoStart = true;
  once.isOnce = true;
  once.gameObject().SetActive(true);
  // With isOnce the change is expected after a single frame, not after the 0.1 s wait checked
  // above.
  Frame();
  EXPECT_EQ(sound->bgmAudio->clip(), theme);
  // Moves the music off theme, so that a second change by the same component would show.
  sound->ChangeBGM(hum);
  once.gameObject().SetActive(false);
  once.gameObject().SetActive(true);
  Seconds(0.3);
  EXPECT_EQ(sound->bgmAudio->clip(), hum) << "only the first showing changes it";
}

TEST_F(SoundComponentsTest, ButtonClickSound) {
  auto& button = Hidden<Button>("Button");
  button.gameObject().AddComponent<PlayButtonSound>();
  button.gameObject().SetActive(true);
  Frame();
  // No frame runs between the press and the check, so the click has to start within Press itself.
  button.Press();
  EXPECT_TRUE(sound->buttonAudio->isPlaying());
}

class AnimatorAsyncTest : public SoundComponentsTest {
 protected:
  AnimatorAsync& Saw(const std::string& name) {
    auto& saw = Hidden<Animator>(name);
    auto controller = std::make_shared<AnimatorController>();
    controller->states.push_back(AnimatorState{"Spin", 1.0f, true, 1.0f, {}, {}});
    saw.SetController(controller);
    auto& group = saw.gameObject().AddComponent<AnimatorAsync>();
    group.id = "Saw";
    group.sound = boom;
    return group;
  }
};

TEST_F(AnimatorAsyncTest, InTheEditorTheFirstShownLeadsAndTheLeadPassesOn) {
  host->isPaint = true;
  AnimatorAsync* saws[] = {&Saw("A"), &Saw("B"), &Saw("C")};
  for (AnimatorAsync* saw : saws) saw->gameObject().SetActive(true);
  EXPECT_TRUE(saws[0]->isLeader());
  EXPECT_EQ(saws[0]->animator->speed(), 1.0f);
  EXPECT_EQ(saws[1]->animator->speed(), 0.0f) << "members wait for the leader";

  Seconds(0.4);
  // Sent by hand at the leader's current point: it sets the waiting members running and brings
  // them to the leader's time.
  saws[0]->OnAnimationEvent(AnimationEvent("AnimAsync", 0.4f));
  for (AnimatorAsync* member : {saws[1], saws[2]}) {
    EXPECT_EQ(member->animator->speed(), 1.0f);
    EXPECT_NEAR(member->animator->GetCurrentStateInfo().normalizedTime,
                saws[0]->animator->GetCurrentStateInfo().normalizedTime, 1e-5f);
  }

  // Only the leader's event makes the sound.
  saws[1]->OnAnimationEvent(AnimationEvent("PlaySound", 0.0f));
  EXPECT_EQ(Playing(boom), 0);
  saws[0]->OnAnimationEvent(AnimationEvent("PlaySound", 0.0f));
  EXPECT_EQ(Playing(boom), 1);

  // The lead passes in the order of showing, from A to B. Once all three are hidden the group's
  // entry is gone, so the next one shown, here B, leads again.
  saws[0]->gameObject().SetActive(false);
  EXPECT_TRUE(saws[1]->isLeader()) << "the next one leads";
  saws[1]->gameObject().SetActive(false);
  saws[2]->gameObject().SetActive(false);
  EXPECT_TRUE(AnimatorAsync::leaders.find("Saw") == AnimatorAsync::leaders.end());
  saws[1]->gameObject().SetActive(true);
  EXPECT_TRUE(saws[1]->isLeader());
}

// With isPaint off the second saw runs at speed 1 at once instead of waiting for the leader.
TEST_F(AnimatorAsyncTest, InPlayEverySawRunsAndTheGroupSoundsOnlyWhileSomethingPlays) {
  host->isPaint = false;
  AnimatorAsync& first = Saw("A");
  AnimatorAsync& second = Saw("B");
  first.gameObject().SetActive(true);
  second.gameObject().SetActive(true);
  EXPECT_EQ(second.animator->speed(), 1.0f);

  // isGameEnd alone silences the group, and isPlayRecored lifts that. The first call leaves
  // nothing playing, so the count of 1 comes from the second call only.
  host->isGameEnd = true;
  first.PlaySound();
  EXPECT_EQ(Playing(boom), 0) << "no level running";
  host->isPlayRecored = true;
  first.PlaySound();
  EXPECT_EQ(Playing(boom), 1) << "a replay plays";
}

}  // namespace
}  // namespace leapgrid
