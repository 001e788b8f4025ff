/*
 * Checks the mixdown by its numbers: a clip of constant level is written to a temporary folder and
 * mixed at its own sample rate, so levels and end frames can be worked out by hand. One test runs
 * a table of voice settings, one mixes in two steps with changes between them, and one starts
 * clips that have no readable file. The last test covers the WAV reader that the backend loads its
 * samples with.
 */
#include "platform/audio/mixdown_audio_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_clips.h"
#include "platform/audio/wav_test_file.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

constexpr int kRate = 8000;
// 0.1 s of a steady half-scale mono signal.
constexpr uint32_t kClipFrames = 800;
// Decodes to 16384 / 32768 = 0.5, the level the expected values below build on.
constexpr int16_t kHalf = 16384;

class MixdownAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteWav(folder.path() / "Half.wav", kRate, 1, kClipFrames, 16, 1, false, kHalf);
  }
  // The frame after the last one with sound, within `frames`.
  static int SoundEnds(const std::vector<float>& mixed) {
    int end = 0;
    for (size_t i = 0; i < mixed.size(); ++i) {
      // Dividing by the channel count turns a sample index into a frame, so sound on either side
      // counts. The result stays 0 when the mix is silent.
      if (mixed[i] != 0.0f) end = static_cast<int>(i / MixdownAudioBackend::kChannels) + 1;
    }
    return end;
  }
  ScopedTempFolder folder;
  AudioClip half{"Half", 0.1f, "Half.wav"};
};

TEST_F(MixdownAudioBackendTest, VoicesFollowTheirSourcesSettings) {
  struct Case {
    const char* what;
    VoiceState state;
    float left;
    float right;
    int endsAt;  // 0: still sounding after the mix; -1: silent, and over at the clip's end
  };
  auto state = [](auto change) {
    VoiceState s;
    change(s);
    return s;
  };
  // The 800 frames last 800 output frames at pitch 1 and 400 at pitch 2. Starting at 0.05 s skips
  // 400 frames and leaves 400.
  const Case cases[] = {
      {"plain", {}, 0.5f, 0.5f, 800},
      {"half volume", state([](VoiceState& s) { s.volume = 0.5f; }), 0.25f, 0.25f, 800},
      {"muted", state([](VoiceState& s) { s.mute = true; }), 0.0f, 0.0f, -1},
      {"looping", state([](VoiceState& s) { s.loop = true; }), 0.5f, 0.5f, 0},
      {"double pitch", state([](VoiceState& s) { s.pitch = 2.0f; }), 0.5f, 0.5f, 400},
      {"started part-way", state([](VoiceState& s) { s.time = 0.05f; }), 0.5f, 0.5f, 400},
      {"fully to the right",
       state([](VoiceState& s) {
         s.spatialBlend = 1.0f;
         // Eight units is the full pan distance, where the left gain reaches 0 and the right one
         // stays at 1.
         s.position = {8.0f, 0.0f, 0.0f};
       }),
       0.0f, 0.5f, 800},
  };
  for (const Case& c : cases) {
    MixdownAudioBackend mixer(folder.path(), kRate);
    mixer.StartVoice(1, half, "source", c.state, false, 0.0);
    std::vector<float> mixed;
    // Longer than the clip's 800 frames, so a voice that does not loop ends within this one call.
    mixer.Mix(1000, mixed);
    ASSERT_EQ(mixed.size(), 2000u) << c.what;
    EXPECT_NEAR(mixed[0], c.left, 1e-3) << c.what;
    EXPECT_NEAR(mixed[1], c.right, 1e-3) << c.what;
    if (c.endsAt != 0) {
      // The marker -1 becomes 0 here, which is what SoundEnds gives for silence.
      EXPECT_NEAR(SoundEnds(mixed), std::max(c.endsAt, 0), 1) << c.what;
      // A muted voice moves on through its clip like the others, so it is gone by now too.
      EXPECT_EQ(mixer.soundingVoices(), 0u) << c.what;
    } else {
      EXPECT_EQ(mixer.soundingVoices(), 1u) << c.what;
    }
  }
}

TEST_F(MixdownAudioBackendTest, MixesInStepsAndClipsTheSum) {
  MixdownAudioBackend mixer(folder.path(), kRate);
  mixer.StartVoice(1, half, "a", {}, true, 0.0);
  mixer.StartVoice(2, half, "b", {}, true, 0.0);
  mixer.StartVoice(3, half, "c", {}, true, 0.0);
  std::vector<float> mixed;
  mixer.Mix(300, mixed);
  EXPECT_FLOAT_EQ(mixed[0], 1.0f) << "three halves are clipped to full scale";
  mixer.StopVoice(2);
  mixer.StopVoice(3);
  VoiceState quieter;
  quieter.volume = 0.5f;
  mixer.UpdateVoice(1, quieter);
  // An unknown id must neither fail nor create a voice.
  mixer.UpdateVoice(99, quieter);
  // Voice 1 has 500 of its 800 frames left, so the last 100 of these 600 stay silent. Both steps
  // together make 900 frames, or 1800 samples.
  mixer.Mix(600, mixed);
  ASSERT_EQ(mixed.size(), 1800u) << "each step appends";
  // Index 600 is the left sample of frame 300, the first of the second step: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(mixed[600], 0.25f, 1e-3) << "the next step takes the new volume";
  EXPECT_EQ(SoundEnds(mixed), 800) << "the voice went on where the first step left it";
}

TEST_F(MixdownAudioBackendTest, AClipWithoutItsFileStaysSilent) {
  MixdownAudioBackend mixer(folder.path(), kRate);
  mixer.StartVoice(1, AudioClip{"Gone", 1.0f, "Gone.wav"}, "source", {}, false, 0.0);
  // An empty file name is turned away before a read is tried, unlike the missing file above.
  mixer.StartVoice(2, AudioClip{"NoFile", 1.0f, ""}, "source", {}, false, 0.0);
  std::vector<float> mixed;
  mixer.Mix(100, mixed);
  EXPECT_EQ(SoundEnds(mixed), 0);
  EXPECT_EQ(mixer.soundingVoices(), 0u);
}

TEST(WavSamplesTest, ReadsTheSamplesAndRefusesAFileCutShort) {
  ScopedTempFolder folder;
  testing::WriteWav(folder.path() / "Stereo.wav", 22050, 2, 10, 16, 1, true, -1234);
  const WavSamples samples = ReadWavSamples(folder.path() / "Stereo.wav");
  EXPECT_EQ(samples.info.channels, 2);
  EXPECT_EQ(samples.data, std::vector<int16_t>(20, -1234));

  const auto cut = folder.path() / "Cut.wav";
  std::filesystem::copy_file(folder.path() / "Stereo.wav", cut);
  // Only the tail is removed, so the header still describes the longer file.
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 8);
  EXPECT_THROW(ReadWavSamples(cut), WavError);
}

}  // namespace
}  // namespace leapgrid
