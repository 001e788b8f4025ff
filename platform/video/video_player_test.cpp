/*
 * Drives a player through an engine on a manual clock with a fresh headless backend, then checks
 * the recorded events, the picture and what the backend opened and plays. Time runs in steps of
 * 1/60 s after the first picture, whose update leaves the player's clock at 0: Frames(1) and then
 * Frames(6) give 0.1 s.
 */
#include "platform/video/video_player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/render/pixel_image.h"
#include "platform/store/scoped_temp_folder.h"
#include "platform/video/headless_video_backend.h"

namespace leapgrid {
namespace {

class VideoPlayerTest : public ::testing::Test {
 protected:
  VideoPlayerTest() {
    backend.clipSeconds = 1.0;
    backend.frameRate = 10.0;
    // The tests look for this first byte, 0xff, in the picture's first channel; the placeholder
    // and a stopped player have 0 there.
    std::ofstream(folder.path() / "red.mp4") << "\xff\x01\x02 a red video";
    player.url = (folder.path() / "red.mp4").string();
    player.started.Add([this](VideoPlayer&) { events.push_back("started"); });
    player.loopPointReached.Add([this](VideoPlayer&) { events.push_back("end"); });
    player.errorReceived.Add([this](VideoPlayer&, const std::string& why) { events.push_back("error: " + why); });
  }

  void Frames(int count) { RunFrames(engine, clock, count); }
  const PixelImage& Picture() { return *engine.resources().Load<PixelImage>(VideoPlayer::kDefaultPicture); }

  ScopedTempFolder folder{"leapgrid-video-player"};
  // Members are built in this order: the headless backend is installed and the clock exists before
  // the engine and the player, and the engine is destroyed before the clock it was given.
  HeadlessVideoBackend& backend = VideoOutput::UseHeadless();
  ManualClock clock;
  Engine engine{clock};
  GameObject& object = engine.scene().CreateGameObject("Video");
  VideoPlayer& player = object.AddComponent<VideoPlayer>();
  std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, PlaysOnRealTimeFromTheFirstPictureToTheEnd) {
  engine.time().SetTimeScale(0.0f);  // the game is paused while a video plays
  player.Play();
  EXPECT_TRUE(player.isPlaying());
  EXPECT_TRUE(events.empty()) << "started comes with the first picture, in an update";
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"started"});
  EXPECT_EQ(Picture().At(0, 0)[0], 0xff) << "the file's picture is shown";
  EXPECT_NE(backend.sound(), nullptr) << "its sound is heard";

  const uint32_t revision = Picture().revision;
  Frames(6);  // 0.1 s: the second picture
  EXPECT_EQ(Picture().revision, revision + 1);
  EXPECT_NEAR(player.playTime(), 0.1, 1e-6);

  // 6 + 53 steps make 59/60 s, just short of the 1 s clip; two more give 61/60 s, so rounding near
  // 1.0 cannot hide the end.
  Frames(53);  // 0.98 s
  EXPECT_EQ(events.size(), 1u);
  Frames(2);  // 1.0 s: the last picture's time has run out
  EXPECT_EQ(events, (std::vector<std::string>{"started", "end"}));
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(backend.sound(), nullptr);
  EXPECT_EQ(Picture().At(0, 0)[0], 0xff) << "it stops on the last picture";
  Frames(60);
  EXPECT_EQ(events.size(), 2u) << "the end is reported once";
}

TEST_F(VideoPlayerTest, ALoopingVideoStartsAgainWithoutASecondStart) {
  player.isLooping = true;
  player.Play();
  // One update for the first picture, 60 steps to the first end, one update for the reopened
  // file's first picture and 60 steps to the second end make 122. The last few updates fall in the
  // third opening, hence three opened files.
  Frames(1 + 60 + 60 + 5);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "end", "end"}));
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(backend.opened.size(), 3u);
}

TEST_F(VideoPlayerTest, PauseHoldsThePictureAndTheSoundUntilPlay) {
  player.volume = 0.25f;
  player.Play();
  // The first picture plus 30 steps is 0.5 s; after the pause 31 more pass 1 s, so the clock went
  // on from where it was held.
  Frames(31);
  EXPECT_FLOAT_EQ(backend.volume(), 0.25f);
  player.Pause();
  EXPECT_TRUE(player.isPaused());
  EXPECT_EQ(backend.sound(), nullptr);
  const double at = player.playTime();
  Frames(120);
  EXPECT_DOUBLE_EQ(player.playTime(), at);
  player.Play();
  EXPECT_NE(backend.sound(), nullptr);
  EXPECT_EQ(backend.opened.size(), 1u) << "Play after Pause goes on, it does not open the file again";
  Frames(31);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "end"}));
}

TEST_F(VideoPlayerTest, StopAndDeactivationCloseTheFile) {
  player.Play();
  Frames(10);
  player.Stop();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(backend.sound(), nullptr);
  EXPECT_EQ(Picture().At(0, 0)[0], 0) << "a stopped player shows black";
  EXPECT_EQ(Picture().At(0, 0)[3], 255);

  player.Play();
  Frames(2);
  object.SetActive(false);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(backend.sound(), nullptr);
  player.Play();
  EXPECT_FALSE(player.isPlaying()) << "an inactive player does not play";
  EXPECT_EQ(events, (std::vector<std::string>{"started", "started"}));
}

TEST_F(VideoPlayerTest, AFileThatCannotBeReadIsReportedOnce) {
  // One file does not exist and the other has no bytes; both must give one error that names the
  // file, and later updates add none.
  for (const std::string name : {"missing.mp4", "empty.mp4"}) {
    std::ofstream(folder.path() / "empty.mp4").close();
    events.clear();
    player.url = (folder.path() / name).string();
    player.Play();
    Frames(3);
    ASSERT_EQ(events.size(), 1u) << name;
    EXPECT_NE(events[0].find("error: cannot read video"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find(name), std::string::npos) << events[0];
    EXPECT_FALSE(player.isPlaying());
  }
}

TEST_F(VideoPlayerTest, AListenerMayStopThePlayerItHears) {
  // Runs inside Update just after the sound went on, so Stop destroys the stream there and Update
  // must not use it after the event.
  player.started.Add([](VideoPlayer& heard) { heard.Stop(); });
  player.Play();
  Frames(3);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(backend.sound(), nullptr);
}

}  // namespace
}  // namespace leapgrid
