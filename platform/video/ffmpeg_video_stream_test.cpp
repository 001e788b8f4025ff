/*
 * Checks the FFmpeg stream from outside by writing real clips into a temporary folder, opening
 * them and asking for pictures and sound at chosen times. Because a worker thread decodes, what
 * may not be ready yet is polled through Eventually, while plain expectations cover what must
 * already hold. The cases run from frame times and resampled sound to unreadable files, scaling
 * down, and a long clip that must not be decoded to its end.
 */
#include "platform/video/ffmpeg_video_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/render/pixel_image.h"
#include "platform/store/scoped_temp_folder.h"
#include "platform/video/test_video_file.h"

namespace leapgrid {
namespace {

using testing::Rgb;
using testing::TestVideo;
using testing::WriteTestVideo;

// The decoder works on its own thread: give it real time, but not forever.
template <class Condition>
bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The condition runs before the deadline is looked at, so it is tried at least once, and not
  // again after it succeeds. Conditions with side effects, such as TakeFrame, rely on that.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Compares only the centre pixel. Each colour channel may be off by up to 23, since the lossy YUV
// encoding does not give back exact RGB, but alpha must be exactly 255.
bool Near(const PixelImage& picture, Rgb colour) {
  const uint8_t* p = picture.At(picture.width / 2, picture.height / 2);
  return std::abs(p[0] - colour.r) < 24 && std::abs(p[1] - colour.g) < 24 && std::abs(p[2] - colour.b) < 24 &&
         p[3] == 255;
}

class FfmpegVideoStreamTest : public ::testing::Test {
 protected:
  ScopedTempFolder folder{"leapgrid-video"};
};

TEST_F(FfmpegVideoStreamTest, PicturesComeAtTheirOwnTimesWithTheSound) {
  const Rgb red{255, 0, 0};
  const Rgb blue{0, 0, 255};
  TestVideo video;
  // The size of our own tutorial videos: the scaler writes past the end of
  // such rows.
  video.width = 360;
  video.height = 640;
  video.frames = 10;  // one second at 10 pictures a second
  video.colours = {red, red, red, red, red, blue, blue, blue, blue, blue};
  const auto file = folder.path() / "clip.mkv";
  WriteTestVideo(file, video);

  auto stream = OpenFfmpegVideo(file, SoundFormat{22050, 2});
  ASSERT_TRUE(Eventually([&] { return stream->state() != VideoStream::State::Opening; }));
  ASSERT_EQ(stream->state(), VideoStream::State::Ready) << stream->error();
  const VideoFormat format = stream->format();
  EXPECT_EQ(format.width, 360);
  EXPECT_EQ(format.height, 640);
  EXPECT_DOUBLE_EQ(format.frameRate, 10.0);
  EXPECT_NEAR(format.duration, 1.0, 0.05);
  EXPECT_TRUE(format.hasSound);

  PixelImage picture;
  ASSERT_TRUE(Eventually([&] { return stream->TakeFrame(0.0, picture); }));
  EXPECT_EQ(picture.width, 360);
  EXPECT_EQ(picture.height, 640);
  EXPECT_TRUE(Near(picture, red));
  const uint32_t first = picture.revision;
  // At 0.05 s picture 0 is still the one due, so the call returns false and must leave the
  // picture's revision alone.
  EXPECT_FALSE(stream->TakeFrame(0.05, picture)) << "the next picture is due at 0.1 s";
  EXPECT_EQ(picture.revision, first);

  // Picture 5 is due at 0.5 s (the decoder may not be that far yet: pictures
  // 1 to 4 are red).
  EXPECT_TRUE(Eventually([&] {
    // The result is ignored because early calls may bring one of the red pictures; only the colour
    // tells that the blue half has arrived.
    stream->TakeFrame(0.55, picture);
    return Near(picture, blue);
  }));
  EXPECT_FALSE(stream->Ended(0.55));
  EXPECT_FALSE(stream->TakeFrame(0.55, picture)) << "nothing newer is due";

  // The tone is there, resampled to the device's rate, in both channels.
  std::vector<int16_t> sound(22050 / 10 * 2);
  ASSERT_TRUE(Eventually([&] {
    // Early reads may come before the worker has sound ready, so each try reads another tenth of a
    // second, 2205 left and right pairs, and counts afresh.
    stream->ReadSound(sound.data(), sound.size());
    int loud = 0;
    for (size_t i = 0; i + 1 < sound.size(); i += 2) loud += std::abs(sound[i]) > 2000 && sound[i] == sound[i + 1];
    return loud > 100;
  }));

  ASSERT_TRUE(Eventually([&] {
    stream->TakeFrame(0.95, picture);
    return stream->Ended(1.0);
  }));
  EXPECT_FALSE(stream->Ended(0.95)) << "the last picture lasts until 1.0 s";
}

TEST_F(FfmpegVideoStreamTest, FilesThatAreNoVideoFailNamingTheFile) {
  std::ofstream(folder.path() / "empty.mp4").close();
  std::ofstream(folder.path() / "text.mp4") << "this is not a video, only some words in a file";
  for (const char* name : {"missing.mp4", "empty.mp4", "text.mp4"}) {
    auto stream = OpenFfmpegVideo(folder.path() / name, SoundFormat{});
    ASSERT_TRUE(Eventually([&] { return stream->state() != VideoStream::State::Opening; })) << name;
    EXPECT_EQ(stream->state(), VideoStream::State::Failed) << name;
    EXPECT_NE(stream->error().find(name), std::string::npos) << stream->error();
    PixelImage picture;
    // A failed stream gives no picture and no end, so code that waits on Ended must look at the
    // state too.
    EXPECT_FALSE(stream->TakeFrame(10.0, picture));
    EXPECT_FALSE(stream->Ended(10.0));
  }
}

TEST_F(FfmpegVideoStreamTest, WidePicturesAreScaledDownAndASilentVideoPlays) {
  TestVideo video;
  // 2560 is twice kLongestSide, so both sides are halved: 2560 x 64 becomes 1280 x 32.
  video.width = 2560;
  video.height = 64;
  video.frames = 2;
  video.soundRate = 0;
  video.colours = {{0, 255, 0}};
  const auto file = folder.path() / "wide.mkv";
  WriteTestVideo(file, video);

  auto stream = OpenFfmpegVideo(file, SoundFormat{44100, 2});
  PixelImage picture;
  ASSERT_TRUE(Eventually([&] { return stream->TakeFrame(0.0, picture); })) << stream->error();
  EXPECT_EQ(picture.width, kLongestSide);
  EXPECT_EQ(picture.height, 32);
  EXPECT_TRUE(Near(picture, {0, 255, 0}));
  EXPECT_FALSE(stream->format().hasSound);
  // Filled with 7 beforehand, so the zeros prove that ReadSound wrote silence rather than left the
  // buffer alone.
  std::vector<int16_t> sound(64, 7);
  stream->ReadSound(sound.data(), sound.size());
  EXPECT_EQ(sound, std::vector<int16_t>(64, 0)) << "no sound track: silence";
}

TEST_F(FfmpegVideoStreamTest, ALongVideoIsDecodedOnlyAheadOfWhatIsShown) {
  // 20 seconds of pictures; nothing is taken, so the decoder must stop after
  // a few and the stream can be destroyed at once.
  TestVideo video;
  video.frames = 200;
  video.soundRate = 0;
  const auto file = folder.path() / "long.mkv";
  WriteTestVideo(file, video);
  auto stream = OpenFfmpegVideo(file, SoundFormat{});
  PixelImage picture;
  ASSERT_TRUE(Eventually([&] { return stream->TakeFrame(0.0, picture); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // By the clock picture 199 is due here, yet the call hands out a picture from those decoded so
  // far instead of waiting for that one.
  EXPECT_TRUE(stream->TakeFrame(19.95, picture)) << "what was decoded ahead is there";
  EXPECT_FALSE(stream->Ended(19.95)) << "the rest is still in the file";
  stream.reset();
}

}  // namespace
}  // namespace leapgrid
