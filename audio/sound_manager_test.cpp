/*
 * Runs a SoundManager inside a small engine with a hand-driven clock and a headless audio backend,
 * then reads back the recorded plays and the state of the sources. The fixture builds engine,
 * listener and clips; a test wakes a manager through Make, steps frames with Seconds and compares
 * volumes, mutes, play times and pool counts. The pool registry is static, so it is reset around
 * each test. Music waits and clip ends need frames to pass, so the order of stepping and checking
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "play/pool/object_pool_manager.h"
#include "play/pool/pool_object_control.h"

namespace leapgrid {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Members are built in declaration order, which counts here: the headless output comes first, the
// engine takes the clock, the scene reference comes from the engine, and the listener sits on the
// camera object.
class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() { ObjectPoolManager::Reset(); }
  // The destructor body runs before the members are destroyed, so the static pools let go of their
  // objects while the scene still exists.
  ~SoundManagerTest() override { ObjectPoolManager::Reset(); }

  // A manager set up the way the scene sets it, then woken.
  SoundManager& Make(const std::function<void(SoundManager&)>& configure = {}) {
    GameObject& holder = scene.CreateGameObject("SoundManager");
    // The holder stays inactive while the fields are filled in, so that the manager wakes at
    // SetActive(true) with its final settings. The configure callback runs after the defaults and
    // can therefore override them.
    holder.SetActive(false);
    SoundManager& manager = holder.AddComponent<SoundManager>();
    manager.bgm = theme;
    manager.buttonSound = click;
    manager.paintSound = paint;
    manager.audioListener = &listener;
    if (configure) configure(manager);
    holder.SetActive(true);
    return manager;
  }
  // Converts to whole frames at 60 per second; adding 0.5 rounds to the nearest, so 1.55 s gives
  // 93 frames and a product slightly below a whole number does not lose one.
  void Seconds(double seconds) { RunFrames(engine, clock, static_cast<int>(seconds * 60.0 + 0.5)); }
  double Now() const { return engine.time().realtimeSinceStartupAsDouble(); }
  ObjectPool& SoundPool() { return *ObjectPoolManager::objectPool.Find(SoundManager::kSoundPool); }

  HeadlessAudioBackend& out = AudioOutput::UseHeadless();
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  AudioClipPtr theme = MakeAudioClip("Theme", 3.0f);
  AudioClipPtr level = MakeAudioClip("Level", 4.0f);
  AudioClipPtr click = MakeAudioClip("Click", 0.2f);
  AudioClipPtr paint = MakeAudioClip("Paint", 0.1f);
  AudioClipPtr boom = MakeAudioClip("Boom", 1.5f);
  GameObject& camera = scene.CreateGameObject("Camera");
  AudioListener& listener = camera.AddComponent<AudioListener>();
};

TEST_F(SoundManagerTest, CreationTakesItsThreeSourcesFromThePool) {
  SoundManager& manager = Make([](SoundManager& m) {
    m.bgmVolume = 0.5f;
    m.effectVolume = 0.6f;
    m.effectVolumeMultiply = 0.5f;
  });
  EXPECT_EQ(SoundManager::Instance, &manager);
  // Button, music and paint sources each hold a pooled copy for the manager's lifetime. Five
  // copies made in advance minus these three leaves two idle.
  EXPECT_EQ(SoundPool().countSpawned(), 3);
  EXPECT_EQ(SoundPool().countDespawned(), 2) << "5 made in advance";
  EXPECT_EQ(manager.buttonAudio->gameObject().name(), "ButtonAudio");
  EXPECT_EQ(manager.buttonAudio->clip(), click);
  EXPECT_EQ(manager.bgmAudio->gameObject().name(), "Bgm");
  EXPECT_EQ(manager.paintAudio->clip(), paint);
  EXPECT_FALSE(manager.soundPrefab->activeSelf());

  Seconds(0.5);
  EXPECT_FLOAT_EQ(manager.bgmAudio->volume(), 0.5f);
  EXPECT_FLOAT_EQ(manager.buttonAudio->volume(), 0.3f) << "effectVolume times effectVolumeMultiply";
  EXPECT_TRUE(out.plays().empty()) << "the music waits 1 s";
  // Without a clip there is nothing to play, so both calls return null and take no source; the
  // count of 3 further down would show a leak.
  EXPECT_EQ(manager.SetAndPlaySound(nullptr, {}), nullptr);
  EXPECT_EQ(manager.SetAndPlayLoopSound(nullptr, {}), nullptr);
  Seconds(5.0);
  EXPECT_EQ(SoundPool().countSpawned(), 3) << "never returned";
}

TEST_F(SoundManagerTest, MainMusicRestartsAfterTheIntervalAlsoWhilePaused) {
  Make();
  // With a time scale of 0 game time stands still, so the music can only start and repeat if its
  // waits use real time.
  engine.time().SetTimeScale(0.0f);
  Seconds(10.0);
  std::vector<HeadlessAudioBackend::PlayEvent> plays = out.PlaysOf("Theme");
  // Ten seconds have room for two starts, near 1 s and 9 s; the second run lasts until about 12 s,
  // so no third can begin.
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_NEAR(plays[0].time, 1.0, kFrame + 1e-9) << "1 s after the start";
  EXPECT_FALSE(plays[0].loop);
  // The 3 s track ends at 4 s; the check every 0.1 s sees it and waits 5 s.
  EXPECT_GE(plays[1].time, 9.0);
  EXPECT_LE(plays[1].time, 9.1 + 2 * kFrame);
}

TEST_F(SoundManagerTest, MusicWithoutRepeatIntervalOrWithoutLoopStartsAtOnce) {
  struct Case {
    const char* name;
    bool isBgmLoop;
    float bgmInterval;
    bool loops;
  };
  // In the first case the track plays once and stops; in the second the source itself loops it.
  // Either way the repeat routine has nothing to do and must have ended.
  for (const Case& c : {Case{"no repeat", false, 5.0f, false}, Case{"no interval", true, 0.0f, true}}) {
    SCOPED_TRACE(c.name);
    // Drops the plays recorded by the previous case, so that the count of one below belongs to
    // this manager.
    out.Clear();
    SoundManager& manager = Make([&](SoundManager& m) {
      m.isBgmLoop = c.isBgmLoop;
      m.bgmInterval = c.bgmInterval;
    });
    double start = Now();
    Seconds(10.0);
    std::vector<HeadlessAudioBackend::PlayEvent> plays = out.PlaysOf("Theme");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NEAR(plays[0].time, start + kFrame, kFrame + 1e-9) << "no 1 s delay";
    EXPECT_EQ(plays[0].loop, c.loops);
    EXPECT_EQ(manager.bgmAudio->isPlaying(), c.loops);
    EXPECT_FALSE(manager.isRepeatRunning());
    scene.Destroy(&manager.gameObject());
    Seconds(0.1);
    // The pool's template and copies hang under the manager just destroyed, so the next case needs
    // a fresh pool.
    ObjectPoolManager::Reset();
  }
}

TEST_F(SoundManagerTest, MusicVolumeAtZeroMutesOnlyWhenAsked) {
  SoundManager& manager = Make([](SoundManager& m) { m.bgmVolumeMultiply = 0.8f; });
  Seconds(1.5);
  AudioSource& music = *manager.bgmAudio;
  // At volume 0 without the flag the source keeps playing silently and unmuted; with the flag it
  // is muted as well. Raising the volume to 0.5 lifts the mute and gives 0.5 * 0.8 = 0.4.
  manager.ChangeBgmVolume(0.0f, false);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.volume(), 0.0f);
  EXPECT_FALSE(music.mute());
  manager.ChangeBgmVolume(0.0f, true);
  EXPECT_TRUE(music.mute());
  manager.ChangeBgmVolume(0.5f, true);
  EXPECT_FALSE(music.mute());
  EXPECT_FLOAT_EQ(music.volume(), 0.4f);
  EXPECT_FLOAT_EQ(manager.BGMVolume(), 0.4f);
  manager.MuteBGM(true);
  EXPECT_TRUE(music.mute());
}

TEST_F(SoundManagerTest, ChangingToTheClipAlreadyOnTheMusicDoesNothing) {
  SoundManager& manager = Make();
  Seconds(1.5);
  manager.ChangeBGM(theme);
  // No fade may start, and the later checks confirm that the track was neither restarted nor cut
  // off from its repeat routine.
  EXPECT_EQ(manager.bgmFade(), nullptr);
  Seconds(1.0);
  EXPECT_EQ(out.PlayCount("Theme"), 1u);
  EXPECT_FLOAT_EQ(manager.bgmAudio->volume(), 1.0f);
  EXPECT_TRUE(manager.isRepeatRunning());
}

TEST_F(SoundManagerTest, AMusicChangeFadesTheOldTrackOutFirst) {
  SoundManager& manager = Make([](SoundManager& m) { m.bgmVolumeMultiply = 0.5f; });
  Seconds(1.5);
  AudioSource& music = *manager.bgmAudio;
  // The change is asked for at 1.5 s and the fade takes 2 s: the volume is 0.25 at 2.5 s, and the
  // new clip starts near 3.5 s at the full 0.5 again.
  manager.ChangeBGM(level);
  Seconds(1.0);
  EXPECT_NEAR(music.volume(), 0.25f, 0.01f) << "halfway down from 0.5";
  EXPECT_EQ(music.clip(), theme);
  EXPECT_FALSE(manager.isRepeatRunning()) << "stopped for the change";
  Seconds(1.0 + 2 * kFrame);
  EXPECT_EQ(music.clip(), level);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.volume(), manager.BGMVolume());
  std::vector<HeadlessAudioBackend::PlayEvent> plays = out.PlaysOf("Level");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_NEAR(plays[0].time, 3.5, 2 * kFrame);
  EXPECT_TRUE(manager.isRepeatRunning());

  // Without fading the switch is immediate.
  manager.isBgmFade = false;
  manager.ChangeBGM(theme);
  EXPECT_EQ(music.clip(), theme);
  // No frames have run since the call, so the play must carry the current time.
  EXPECT_NEAR(out.plays().back().time, Now(), 1e-9);
  EXPECT_FLOAT_EQ(music.volume(), 0.5f);
}

TEST_F(SoundManagerTest, APooledEffectIsBackInThePoolAfterItsClip) {
  SoundManager& manager = Make([](SoundManager& m) {
    m.effectVolume = 0.5f;
    m.spatialBlendMultiply = 0.5f;
  });
  Seconds(0.1);
  // Expected volume is (0.2 + 1) * 0.5 = 0.6, and the blend is 1.0 * 0.5 = 0.5. A pitch offset of
  // 0 gives exactly 1.
  AudioSource* effect = manager.SetAndPlaySound(boom, {3.0f, 1.0f}, false, 0.0f, 1.0f, 0.2f);
  ASSERT_NE(effect, nullptr);
  GameObject& object = effect->gameObject();
  EXPECT_EQ(object.name(), "Boom");
  EXPECT_TRUE(SoundPool().IsSpawned(object));
  const auto& play = out.plays().back();
  EXPECT_EQ(play.clip, "Boom");
  EXPECT_FLOAT_EQ(play.volume, 0.6f) << "(offset + 1) * effect volume";
  EXPECT_FLOAT_EQ(play.pitch, 1.0f);
  EXPECT_FLOAT_EQ(play.spatialBlend, 0.5f);
  EXPECT_EQ(play.position, (Vector3{3.0f, 1.0f}));

  // The clip lasts 1.5 s and the tail 0.1 s, so 1.55 s falls between the end of the sound and the
  // return at about 1.6 s; the next 0.1 s passes it.
  Seconds(1.55);
  EXPECT_FALSE(effect->isPlaying()) << "the clip has ended";
  EXPECT_TRUE(object.activeSelf()) << "kept 0.1 s longer";
  Seconds(0.1);
  EXPECT_FALSE(object.activeSelf());
  EXPECT_FALSE(SoundPool().IsSpawned(object));
  EXPECT_EQ(SoundPool().countSpawned(), 3);

  AudioSource* pitched = manager.SetAndPlaySound(boom, {}, false, 0.3f);
  // Two sources are idle at this point, so getting the same one back means the pool hands out the
  // last returned first.
  EXPECT_EQ(&pitched->gameObject(), &object) << "the returned source is used again";
  // The pitch generator has a fixed seed, so this draw is the same on every run and the check
  // cannot fail by chance.
  EXPECT_NE(pitched->pitch(), 1.0f);
  EXPECT_NEAR(pitched->pitch(), 1.0f, 0.3f);
}

TEST_F(SoundManagerTest, FarDistanceMutedEffectsAreMuted) {
  SoundManager& manager = Make();
  // The listener starts at the origin, 6 units from the first source and 4 from the second. Moving
  // it to (6, 4) swaps the two distances, and with them the mutes.
  AudioSource* far = manager.SetAndPlaySound(boom, {6.0f, 0.0f}, true);
  AudioSource* near = manager.SetAndPlaySound(boom, {0.0f, 4.0f}, true);
  Seconds(0.1);
  EXPECT_TRUE(far->mute());
  EXPECT_FALSE(near->mute());
  camera.transform().SetPosition({6.0f, 4.0f});
  Seconds(0.1);
  EXPECT_FALSE(far->mute()) << "4 units from the moved listener";
  EXPECT_TRUE(near->mute());

  // Both back in the pool; a plain effect on a reused source is not distance-muted.
  Seconds(1.6);
  // More than 26 units from the listener, this effect would be muted if the reused source kept its
  // earlier distance-mute setting.
  AudioSource* plain = manager.SetAndPlaySound(boom, {-20.0f, 0.0f});
  EXPECT_TRUE(plain == far || plain == near);
  Seconds(0.1);
  EXPECT_FALSE(plain->mute());
  EXPECT_EQ(manager.distanceMuteAudios.size(), 1u);
}

TEST_F(SoundManagerTest, EffectsBeyondThePoolLimitGetSourcesOfTheirOwn) {
  SoundManager& manager = Make();
  // The limit of 20 is compared before a source is taken: the 18th effect finds 20 in use and
  // still gets a pooled one, making 21. The next finds 21 and gets a loose copy.
  for (int i = 0; i < 18; ++i) manager.SetAndPlaySound(boom, {});
  EXPECT_EQ(SoundPool().countSpawned(), 21) << "3 own sources and 18 effects";
  AudioSource* extra = manager.SetAndPlaySound(boom, {});
  ASSERT_NE(extra, nullptr);
  // A handle is kept because the loose copy gets destroyed; the handle then tests false, where a
  // plain pointer would dangle.
  ObjectHandle extraObject = &extra->gameObject();
  EXPECT_FALSE(SoundPool().IsSpawned(*extraObject));
  EXPECT_EQ(SoundPool().countSpawned(), 21);
  EXPECT_TRUE(extra->isPlaying());
  Seconds(0.1);
  EXPECT_EQ(extraObject->GetComponent<PoolObjectControl>(), nullptr) << "not the pool's";

  Seconds(1.6);
  EXPECT_FALSE(extraObject) << "destroyed after its clip";
  EXPECT_EQ(SoundPool().countSpawned(), 3);
  EXPECT_EQ(SoundPool().countDespawned(), 18);
}

TEST_F(SoundManagerTest, EffectVolumeReachesPlayingEffectsAndLoopsButNotMusic) {
  SoundManager& manager = Make([](SoundManager& m) { m.effectVolumeMultiply = 0.5f; });
  Seconds(1.5);
  GameObject& owner = scene.CreateGameObject("Saw");
  owner.transform().SetPosition({2.0f, 2.0f});
  AudioSource* loop = manager.SetAndPlayLoopSound(boom, {2.0f, 2.0f}, false, 0.0f, 0.0f, 0.0f, &owner.transform());
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->loop());
  EXPECT_EQ(loop->transform().parent(), &owner.transform());
  EXPECT_FALSE(SoundPool().IsSpawned(loop->gameObject()));
  // The loop was moved under another object, so the manager reaches it for volume changes only
  // through this list.
  manager.loopAudios.push_back(loop);
  AudioSource* effect = manager.SetAndPlaySound(boom, {});

  manager.ChangeEffectVolume(0.8f);
  // 0.8 * 0.5 = 0.4 is stored, and playing sources take that value as it is; multiplying again
  // would give 0.2.
  EXPECT_FLOAT_EQ(manager.effectVolume, 0.4f) << "stored multiplied";
  EXPECT_FLOAT_EQ(effect->volume(), 0.4f);
  EXPECT_FLOAT_EQ(loop->volume(), 0.4f);
  EXPECT_FLOAT_EQ(manager.bgmAudio->volume(), 1.0f);
  EXPECT_FLOAT_EQ(manager.buttonAudio->volume(), 0.5f) << "not playing, left alone";

  manager.PlayButtonSound();
  // The button source picks up the changed effect volume when it is next played, not when the
  // volume changes.
  EXPECT_FLOAT_EQ(manager.buttonAudio->volume(), 0.4f);
  manager.PlayButtonSound();
  EXPECT_EQ(out.PlayCount("Click"), 2u);
  EXPECT_EQ(manager.buttonAudio->time(), 0.0f) << "from the start";
  manager.PlayPaintSound();
  manager.PlayPaintSound();
  EXPECT_EQ(out.PlayCount("Paint"), 2u);
  int paintVoices = 0;
  // No frame runs between the two paint calls, so both voices must be alive together; a restart on
  // one voice would count 1.
  for (const auto& [id, voice] : out.voices()) paintVoices += voice.clip == "Paint";
  EXPECT_EQ(paintVoices, 2) << "paint clicks overlap";
}

}  // namespace
}  // namespace leapgrid
