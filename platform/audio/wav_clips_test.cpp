/*
 * Checks LoadWavClips against real files in temporary folders: the names, order and lengths of
 * good clips, and the refusal of bad ones. WriteWav makes most of the inputs, and FindAudioClip
 * shows what reached the resources.
 */
#include "platform/audio/wav_clips.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_test_file.h"
#include "platform/core/resources.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

using testing::WriteWav;

TEST(WavClipsTest, EveryWavBecomesAClipNamedByItsStemWithItsLength) {
  ScopedTempFolder folder;
  // 11025 frames at 22050 per second last 0.5 seconds. Jump is written before Bgm, yet Bgm is
  // expected first, which shows the sorting.
  WriteWav(folder.path() / "Jump.wav", 22050, 1, 11025);
  // 88200 frames at 44100 last 2 seconds. The extra chunk states 3 bytes but takes 4, so the
  // header walk must skip the padding to find the format.
  WriteWav(folder.path() / "Bgm.wav", 44100, 2, 88200, 16, 1, true);
  std::ofstream(folder.path() / "notes.txt") << "not a sound";
  Resources resources;
  EXPECT_EQ(LoadWavClips(resources, folder.path(), "audio"), (std::vector<std::string>{"Bgm", "Jump"}));
  AudioClipPtr jump = FindAudioClip(resources, "Jump");
  ASSERT_NE(jump, nullptr);
  EXPECT_FLOAT_EQ(jump->length, 0.5f);
  EXPECT_EQ(jump->file, "audio/Jump.wav");
  EXPECT_FLOAT_EQ(FindAudioClip(resources, "Bgm")->length, 2.0f);
  EXPECT_TRUE(LoadWavClips(resources, folder.path() / "none", "audio").empty());
}

TEST(WavClipsTest, ADamagedFileIsNamedAndNothingIsRegistered) {
  struct Case {
    const char* why;
    std::function<void(const std::filesystem::path&)> write;
  };
  const Case cases[] = {
      {"not RIFF", [](const auto& f) { std::ofstream(f) << "hello, this is text"; }},
      {"8-bit", [](const auto& f) { WriteWav(f, 22050, 1, 100, 8); }},
      {"float", [](const auto& f) { WriteWav(f, 22050, 1, 100, 16, 3); }},
      {"cut short", [](const auto& f) { std::ofstream(f, std::ios::binary) << "RIFF\0\0\0\0WAVE"; }},
  };
  for (const Case& c : cases) {
    // A new folder and Resources for each case keep one case's clips out of the next.
    ScopedTempFolder folder;
    WriteWav(folder.path() / "Good.wav", 22050, 1, 100);
    c.write(folder.path() / "Bad.wav");
    Resources resources;
    try {
      LoadWavClips(resources, folder.path(), "audio");
      // ADD_FAILURE does not end the test, so the remaining cases still run.
      ADD_FAILURE() << c.why << " accepted";
    } catch (const WavError& error) {
      EXPECT_NE(std::string(error.what()).find("Bad.wav"), std::string::npos) << c.why << ": " << error.what();
    }
    EXPECT_EQ(FindAudioClip(resources, "Good"), nullptr) << c.why;
  }
}

}  // namespace
}  // namespace leapgrid
