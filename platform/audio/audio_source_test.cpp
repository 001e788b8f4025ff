/*
 * Tests AudioSource and AudioListener against a headless backend that records plays and sounding
 * voices. The fixture builds an engine on a manual clock with one speaker object, and Seconds
 * steps it at 60 frames per second, so positions can be predicted. Tolerances near 1/60 allow for
 * changes that are noticed only on a frame.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    // Play-on-awake defaults to true, so it goes off before the source has a clip; the tests then
    // decide when the first play happens.
    source.SetPlayOnAwake(false);
    source.SetClip(clip);
    object.transform().SetPosition({2.0f, 3.0f});
  }

  // Real seconds at 60 frames per second.
  void Seconds(double seconds) { RunFrames(engine, clock, static_cast<int>(seconds * 60.0 + 0.5)); }
  double Now() const { return engine.time().realtimeSinceStartupAsDouble(); }

  // Members initialise in declaration order: the fresh backend is in place before the engine and
  // source exist, and the clock before the engine that uses it.
  HeadlessAudioBackend& out = AudioOutput::UseHeadless();
  ManualClock clock;
  Engine engine{clock};
  AudioClipPtr clip = MakeAudioClip("Jump", 1.5f);
  GameObject& object = engine.scene().CreateGameObject("Speaker");
  AudioSource& source = object.AddComponent<AudioSource>();
};

// At pitch 1.2 the 1.5 s clip lasts 1.25 real seconds, so the checks after 1.0 s and 1.3 s fall on
// either side of its end.
TEST_F(AudioSourceTest, APlayIsRecordedAndEndsWithItsClip) {
  Seconds(0.5);
  source.SetVolume(0.4f);
  source.SetPitch(1.2f);
  source.SetSpatialBlend(2.0f);
  source.Play();
  ASSERT_EQ(out.plays().size(), 1u);
  const auto& play = out.plays()[0];
  EXPECT_EQ(play.clip, "Jump");
  EXPECT_EQ(play.source, "Speaker");
  EXPECT_FLOAT_EQ(play.volume, 0.4f);
  EXPECT_FLOAT_EQ(play.pitch, 1.2f);
  EXPECT_FLOAT_EQ(play.spatialBlend, 1.0f) << "clamped";
  EXPECT_EQ(play.position, (Vector3{2.0f, 3.0f}));
  // `time` is the real time at which the play began, here after the half second already run; the
  // position in the clip is `offset`.
  EXPECT_NEAR(play.time, 0.5, 1e-9);
  EXPECT_TRUE(out.IsSounding("Jump"));

  engine.time().SetTimeScale(0.0f);  // sound runs on real time
  Seconds(1.0);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 1.2f, 0.02f) << "the position runs at the pitch";
  Seconds(0.3);  // 1.3 s * 1.2 > 1.5 s
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f) << "a finished clip is back at the start";
  EXPECT_FALSE(out.IsSounding("Jump"));
}

TEST_F(AudioSourceTest, ADelayedPlayCountsAsPlayingWhileItWaits) {
  source.PlayDelayed(1.0f);
  Seconds(0.5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  EXPECT_TRUE(out.plays().empty());
  // 1.1 s have now passed: the play fell due at 1.0, so the position is about 0.1. The recorded
  // start may be up to one frame late.
  Seconds(0.6);
  ASSERT_EQ(out.plays().size(), 1u);
  EXPECT_NEAR(out.plays()[0].time, 1.0, 1.0 / 60.0 + 1e-9);
  EXPECT_NEAR(source.time(), 0.1f, 1.0f / 60.0f + 1e-4f);
}

TEST_F(AudioSourceTest, LoopPauseResumeAndOneShots) {
  source.SetLoop(true);
  source.Play();
  // Two seconds into a 1.5 s loop leaves the position at 0.5.
  Seconds(2.0);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 0.02f) << "a loop wraps";

  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(out.IsSounding("Jump"));
  Seconds(1.0);
  EXPECT_NEAR(source.time(), 0.5f, 0.02f) << "a pause keeps the position";
  source.Play();  // resumes a paused source
  EXPECT_NEAR(out.plays().back().offset, 0.5f, 0.02f);

  AudioClipPtr click = MakeAudioClip("Click", 0.2f);
  source.PlayOneShot(click, 0.5f);
  source.PlayOneShot(click, 0.5f);
  EXPECT_EQ(out.PlayCount("Click"), 2u) << "one-shots overlap";
  EXPECT_TRUE(out.plays().back().oneShot);
  // Outlasts the 0.2 s clicks, while the looping main clip plays on.
  Seconds(0.3);
  EXPECT_FALSE(out.IsSounding("Click"));
  EXPECT_TRUE(out.IsSounding("Jump"));

  source.Stop();
  EXPECT_EQ(source.time(), 0.0f);
  EXPECT_TRUE(out.voices().empty());
}

TEST_F(AudioSourceTest, AnInactiveSourceMakesNoSound) {
  source.Play();
  object.SetActive(false);
  EXPECT_FALSE(source.isPlaying()) << "going inactive stops it";
  EXPECT_TRUE(out.voices().empty());
  {
    log::ScopedCapture capture;
    source.Play();
    EXPECT_TRUE(capture.Contains("AudioSource Speaker: cannot play while inactive"));
  }
  // The one recorded play is from before the object went inactive; the refused call never reached
  // the backend.
  EXPECT_EQ(out.plays().size(), 1u) << "an inactive source refuses to play";

  source.SetPlayOnAwake(true);
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying()) << "play on awake plays when it comes back";

  // A different clip object is what stops playback here, as SetClip does nothing when given the
  // clip it already has.
  source.SetClip(MakeAudioClip("Other", 1.0f));
  EXPECT_FALSE(source.isPlaying()) << "a new clip stops the old one";
}

TEST_F(AudioSourceTest, TheListenerReportsItsPosition) {
  GameObject& camera = engine.scene().CreateGameObject("Camera");
  // Placed before the listener is added, so OnEnable and LateUpdate report the same position.
  camera.transform().SetPosition({8.0f, 8.0f, -10.0f});
  camera.AddComponent<AudioListener>();
  Seconds(0.1);
  EXPECT_EQ(out.listener(), (Vector3{8.0f, 8.0f, -10.0f}));
}

}  // namespace
}  // namespace leapgrid
