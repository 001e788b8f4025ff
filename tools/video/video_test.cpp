// leapgrid-video and its parts: a campaign level's demonstration played by
// the game and encoded decodes to the pictures and sound it was given, the
// tool gives the same bytes each run, what cannot be shown is refused without
// leaving a file, and the tutorial videos in content/ decode.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "level/map_data.h"
#include "platform/render/pixel_image.h"
#include "platform/services/content_root.h"
#include "platform/store/scoped_temp_folder.h"
#include "platform/video/ffmpeg_video_stream.h"
#include "tools/video/demo_recorder.h"
#include "tools/video/video_encoder.h"
#include "tools/video/video_probe.h"

namespace leapgrid::video {
namespace {

// Feeds the encoder and counts what went in.
class CountingSink final : public DemoSink {
 public:
  explicit CountingSink(VideoEncoder& encoder) : encoder_(encoder) {}
  void Picture(const PixelImage& frame) override {
    ++pictures;
    encoder_.AddPicture(frame);
  }
  void Sound(const std::vector<float>& samples) override {
    // Two floats, left and right, make one sample frame, the unit VideoFacts::soundFrames uses as
    // well.
    soundFrames += static_cast<int64_t>(samples.size() / 2);
    encoder_.AddSound(samples);
  }
  int pictures = 0;
  int64_t soundFrames = 0;

 private:
  // Not owned: the encoder must outlive the sink, so Render declares it first.
  VideoEncoder& encoder_;
};

// Runs leapgrid-video with `arguments`; its exit code, and all it wrote in `said`.
int RunTool(const std::string& arguments, std::string& said) {
  said.clear();
  // Error output is joined to normal output, so the tests can look for error messages in `said`.
  FILE* pipe = ::popen((std::string(LEAPGRID_VIDEO_TOOL) + " " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) said.append(buffer, read);
  // Waits for the tool to end, after its output was read up to the end of the pipe.
  const int status = ::pclose(pipe);
  // A tool killed by a signal gives -1, which no normal exit code can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string, not an error.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lets SDL draw without a display. The tool started by RunTool inherits the variable.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    av_log_set_level(AV_LOG_ERROR);
  }

  struct Rendered {
    DemoSummary summary;
    int pictures = 0;  // given to the encoder
    int64_t soundFrames = 0;
  };
  // Plays `demo` into a new video and returns both the recorder's summary and the sink's own
  // counts, so a test can compare the two with the decoded file. If recording throws, Finish is
  // skipped and the encoder's destructor removes the partial file.
  static Rendered Render(const Demo& demo, const std::filesystem::path& file, const VideoSettings& settings) {
    DemoOptions options;
    // Size and rate must match the encoder's: AddPicture refuses any other size, and the rate sets
    // how long each picture lasts.
    options.width = settings.width;
    options.height = settings.height;
    options.framesPerSecond = settings.framesPerSecond;
    VideoEncoder encoder(file, settings);
    CountingSink sink(encoder);
    Rendered rendered;
    rendered.summary = RecordDemo(demo, options, sink);
    encoder.Finish();
    rendered.pictures = sink.pictures;
    rendered.soundFrames = sink.soundFrames;
    return rendered;
  }
  static Demo Campaign(int index) {
    Demo demo;
    demo.campaignIndex = index;
    return demo;
  }

  ScopedTempFolder folder{"leapgrid-video-test"};
};

TEST_F(VideoTest, ADemonstrationDecodesToThePicturesAndSoundItWasGiven) {
  const auto file = folder.path() / "double_jump.mp4";
  const Rendered given = Render(Campaign(1), file, VideoSettings{});
  const DemoSummary& summary = given.summary;
  const VideoFacts facts = ProbeVideo(file);

  EXPECT_EQ(facts.pictureCodec, "h264");
  EXPECT_EQ(facts.width, 360);
  EXPECT_EQ(facts.height, 640);
  EXPECT_DOUBLE_EQ(facts.framesPerSecond, 30.0);
  EXPECT_EQ(facts.pictures, summary.pictures);
  // Three counts have to agree: what the recorder reports, what the sink passed on and what the
  // decoder got back.
  EXPECT_EQ(facts.pictures, given.pictures);
  // The run at the replay's 80 % speed, then the end tip.
  EXPECT_GE(facts.seconds(), summary.steps * 0.02 / 0.8 + 1.0);
  // With 400 steps the run lasts 400 * 0.02 / 0.8 = 10 s, so the video must last at least 11 s and
  // less than 13 s.
  EXPECT_LT(facts.seconds(), summary.steps * 0.02 / 0.8 + 3.0);
  // The cover opens on the level: the picture changes.
  const auto [darkest, brightest] = std::minmax_element(facts.brightness.begin(), facts.brightness.end());
  // The list cannot be empty here, as ProbeVideo throws for a video without pictures.
  EXPECT_GT(*brightest - *darkest, 5.0);

  EXPECT_EQ(facts.soundCodec, "aac");
  EXPECT_EQ(facts.sampleRate, 44100);
  EXPECT_EQ(facts.channels, 2);
  // At 30 pictures a second, each one goes with 44100 / 30 = 1470 sample frames; 300 pictures need
  // 441000.
  EXPECT_EQ(given.soundFrames, facts.pictures * 44100 / 30) << "sound and pictures last as long";
  EXPECT_GE(facts.soundFrames, given.soundFrames);
  // AAC works in blocks of 1024 samples, so the decoded length is not exact; 2048 allows two
  // blocks.
  EXPECT_LE(facts.soundFrames, given.soundFrames + 2048) << "at most the encoder's padding more";
  EXPECT_GT(facts.soundPeak, 0.05f) << "the music and the jumps are heard";
  EXPECT_LT(std::filesystem::file_size(file), 400u * 1024);
}

// The tool itself, one video a run as it is used.
TEST_F(VideoTest, TheToolGivesTheSameBytesEachRunAndAClearErrorForBadInput) {
  const std::string small = " --size 90x160 --no-sound --out ";
  std::string said;
  // An assertion, since the comparison below means nothing if a run failed.
  ASSERT_EQ(RunTool("render --campaign 1" + small + (folder.path() / "a.mp4").string(), said), 0) << said;
  EXPECT_NE(said.find("192 pictures"), std::string::npos) << said;
  // A second process with the same arguments, because equal bytes are promised only for fresh
  // processes.
  ASSERT_EQ(RunTool("render --campaign 1" + small + (folder.path() / "b.mp4").string(), said), 0) << said;
  const std::string first = Bytes(folder.path() / "a.mp4");
  // Two unreadable files would both give empty strings and compare equal.
  EXPECT_FALSE(first.empty());
  // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both videos' bytes on a mismatch.
  EXPECT_TRUE(first == Bytes(folder.path() / "b.mp4"));
  ASSERT_EQ(RunTool("probe " + (folder.path() / "a.mp4").string(), said), 0);
  // 192 pictures at 30 a second last 6.40 s.
  EXPECT_NE(said.find("h264 90x160, 30 fps, 192 pictures (6.40 s); no sound"), std::string::npos) << said;

  // Each pair holds the arguments and a piece of the message they must cause. The message is
  // checked along with the exit code, so a command that fails for another reason does not pass.
  const std::pair<std::string, std::string> refused[] = {
      {"render --campaign 43 --out x.mp4", "the campaign has levels 1 to 42, not 43"},
      {"render --campaign 1 --size 91x160 --out x.mp4", "--size must be"},
      {"render --level abc --record 1 --out x.mp4", "--level is not a level string"},
      {"render --campaign 1 --level abc --record 1 --out x.mp4", "excludes"},
      {"render --out x.mp4", "give --campaign N"},
      {"render --campaign 1 --out /nonexistent/x.mp4", "/nonexistent/x.mp4 cannot be written"},
      {"probe /nonexistent.mp4", "cannot be read as a video"},
  };
  for (const auto& [arguments, message] : refused) {
    EXPECT_NE(RunTool(arguments, said), 0) << arguments;
    EXPECT_NE(said.find(message), std::string::npos) << arguments << ": " << said;
  }
  // Most refused commands name this relative path, so a file left by any of them would be in the
  // working directory.
  EXPECT_FALSE(std::filesystem::exists("x.mp4"));
}

TEST_F(VideoTest, WhatCannotBeShownIsRefusedWithoutAFile) {
  const auto out = folder.path() / "refused.mp4";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // probe case reads it.
  std::ofstream(folder.path() / "notes.txt") << "not a video";
  // One refusal: a label for failure messages, the action that must throw, and a text the error
  // must contain.
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* says;
  };
  const Case cases[] = {
      {"a level the campaign lacks", [&] { Render(Campaign(999), out, VideoSettings{}); }, "levels 1 to"},
      {"a record that does not win",
       [&] {
         Demo demo;
         demo.level = CampaignLevel(2);
         // Replaces the level's own record with a single entry, so that the replay no longer wins.
         demo.level->mapRecord->tick = {5};
         Render(demo, out, VideoSettings{});
       },
       "does not win"},
      {"an odd size",
       [&] {
         VideoSettings odd;
         // The height keeps its even default of 640, so the width alone causes the refusal.
         odd.width = 361;
         VideoEncoder encoder(out, odd);
       },
       "even"},
      {"a file that is no video", [&] { ProbeVideo(folder.path() / "notes.txt"); }, "cannot be read as a video"},
  };
  for (const Case& c : cases) {
    // Reaching the line after run() means nothing was thrown. VideoError is a runtime_error, so
    // the encoder's and the probe's refusals are both caught here.
    try {
      c.run();
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.what << ": " << error.what();
    }
    // Checked after each case, because all of them share `out`: a leftover is then reported under
    // the case that made it. The next line covers the name the encoder uses while writing.
    EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(out.string() + ".part")) << c.what;
  }
}

TEST_F(VideoTest, TheTutorialVideosOfTheContentDecode) {
  int videos = 0;
  for (const auto& item : std::filesystem::directory_iterator(ContentPath("videos"))) {
    if (item.path().extension() != ".mp4") continue;
    ++videos;
    const VideoFacts facts = ProbeVideo(item.path());
    EXPECT_EQ(facts.pictureCodec, "h264") << item.path();
    EXPECT_EQ(facts.width, 360) << item.path();
    EXPECT_EQ(facts.height, 640) << item.path();
    EXPECT_GT(facts.seconds(), 3.0) << item.path();
    EXPECT_EQ(facts.soundCodec, "aac") << item.path();
  }
  // Without a minimum, a folder holding no videos would pass with nothing checked.
  EXPECT_GE(videos, 3);
}

// As the game's video player reads them: every picture comes in time at the
// videos' size, with sound, and the stream ends.
TEST_F(VideoTest, TheGamesPlayerPlaysTheTutorialVideosThrough) {
  for (const auto& item : std::filesystem::directory_iterator(ContentPath("videos"))) {
    if (item.path().extension() != ".mp4") continue;
    const VideoFacts facts = ProbeVideo(item.path());
    const std::unique_ptr<VideoStream> stream = OpenFfmpegVideo(item.path(), SoundFormat{});
    // Set once per video and shared by all its waits, so a stalled stream fails after 20 s in
    // total, not 20 s per picture.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto waitFor = [&](const std::function<bool()>& condition) {
      // The condition is tested before the clock, so a result that is already there counts even
      // after the deadline.
      while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return true;
    };
    // Opening may end in success or failure; the next check tells them apart and prints the
    // stream's error.
    ASSERT_TRUE(waitFor([&] { return stream->state() != VideoStream::State::Opening; })) << item.path();
    ASSERT_EQ(stream->state(), VideoStream::State::Ready) << stream->error();
    const VideoFormat format = stream->format();
    EXPECT_EQ(format.width, 360) << item.path();
    EXPECT_EQ(format.height, 640) << item.path();
    EXPECT_DOUBLE_EQ(format.frameRate, 30.0) << item.path();
    EXPECT_TRUE(format.hasSound) << item.path();
    PixelImage picture;
    int64_t taken = 0;
    for (int64_t i = 0; i < facts.pictures; ++i) {
      // The time asked for follows the picture number, not the clock: picture 45 is due at 1.5 s.
      // The loop therefore runs as fast as pictures are delivered.
      const double due = static_cast<double>(i) / 30.0;
      ASSERT_TRUE(waitFor([&] { return stream->TakeFrame(due, picture); })) << item.path() << " picture " << i;
      ++taken;
    }
    EXPECT_EQ(taken, facts.pictures);
    EXPECT_EQ(picture.width, 360);
    // Asks for a moment 0.1 s, or three pictures, past the end, so rounding in the length does not
    // matter.
    EXPECT_TRUE(waitFor([&] { return stream->Ended(facts.seconds() + 0.1); })) << item.path();
  }
}

}  // namespace
}  // namespace leapgrid::video
