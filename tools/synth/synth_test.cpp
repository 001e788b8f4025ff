// The sounds in content/audio are exactly what the recipes make, every one is
// a 16-bit mono WAV at a sensible level and length, and the clips the game
// asks for by name are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/audio/wav_clips.h"
#include "platform/core/resources.h"
#include "platform/services/content_root.h"
#include "tools/synth/clip.h"
#include "tools/synth/clip_stats.h"
#include "tools/synth/wav_file.h"

namespace leapgrid::synth {
namespace {

// Binary mode keeps line-end translation out of the byte comparison below. A file that cannot be
// opened reads as an empty string, so callers see a mismatch or a decoding error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Making one of these runs both sets of recipes, through the member initialisers.
struct Made {
  std::vector<Clip> effects = MakeEffects();
  std::vector<Clip> music = MakeMusic();
};

// The function-local static makes the clips at the first call and shares them, read-only, between
// the tests that ask for them.
const Made& Clips() {
  static const Made made;
  return made;
}

TEST(Synth, TheFilesAreWhatTheRecipesMakeByteForByte) {
  std::set<std::string> names;
  for (const auto* list : {&Clips().effects, &Clips().music}) {
    for (const Clip& clip : *list) {
      names.insert(clip.name + ".wav");
      const std::filesystem::path file = ContentPath("audio/" + clip.name + ".wav");
      // A missing file ends this test at once, while a differing one below is reported and the
      // loop goes on to the next clip.
      ASSERT_TRUE(std::filesystem::exists(file)) << file << ": run leapgrid-synth write";
      // The comparison is a plain bool, so a mismatch prints the message and not two whole binary
      // files.
      EXPECT_TRUE(ReadFile(file) == EncodeWav(Master(clip.samples, clip.loudnessDb, kPeakLimitDb), kSampleRate))
          << file << " differs from its recipe: run leapgrid-synth write";
    }
  }
  // No clip without a recipe.
  for (const auto& entry : std::filesystem::directory_iterator(ContentPath("audio"))) {
    if (entry.path().extension() == ".wav") {
      EXPECT_TRUE(names.contains(entry.path().filename().string())) << entry.path() << " has no recipe";
    }
  }
}

TEST(Synth, EveryClipIsAQuietEnoughMonoWavOfASensibleLength) {
  // Limits for one group of clips: lengths in seconds and the lowest accepted RMS level in dB.
  struct Bounds {
    const std::vector<Clip>* clips;
    double shortest;
    double longest;
    double quietestRms;
  };
  // Effects are short and may be quieter than music. At 22050 Hz the 30 s minimum for music is
  // 661,500 samples.
  const Bounds groups[] = {{&Clips().effects, 0.03, 2.0, -36.0}, {&Clips().music, 30.0, 60.0, -30.0}};
  for (const Bounds& group : groups) {
    for (const Clip& clip : *group.clips) {
      SCOPED_TRACE(clip.name);
      const DecodedWav wav = DecodeWav(ReadFile(ContentPath("audio/" + clip.name + ".wav")), clip.name);
      EXPECT_EQ(wav.sampleRate, 22050);
      EXPECT_EQ(wav.channels, 1);
      EXPECT_EQ(wav.bitsPerSample, 16);
      const ClipStats stats = Measure(wav.samples, wav.sampleRate);
      EXPECT_GE(stats.seconds, group.shortest);
      EXPECT_LE(stats.seconds, group.longest);
      // -1 dB is about 0.891 of full scale.
      EXPECT_LE(stats.peakDb, -1.0);  // headroom: never at full scale
      EXPECT_EQ(stats.clippedSamples, 0);
      EXPECT_GE(stats.rmsDb, group.quietestRms);  // not so quiet it is lost
      // A clip starts at once and ends in silence (no click at either end).
      ASSERT_FALSE(wav.samples.empty());
      // The last sample may be at most 199 either way, about 0.6% of the 16-bit range.
      EXPECT_LT(std::abs(static_cast<int>(wav.samples.back())), 200);
    }
  }
}

TEST(Synth, TheClipsTheGameNamesExist) {
  std::set<std::string> names;
  for (const auto* list : {&Clips().effects, &Clips().music}) {
    // insert() reports false for a name already in the set. Two clips of one name would claim the
    // same .wav file.
    for (const Clip& clip : *list) EXPECT_TRUE(names.insert(clip.name).second) << clip.name << " twice";
  }
  for (const char* wanted : {"Jump", "TwiceJump", "Die", "Key", "FlipGravity", "Loading1", "Loading2", "Button",
                             "Paint", "Win", "Coin", "Like", "Dislike", "Bgm", "BgmLevel", "BgmEditor"}) {
    EXPECT_TRUE(names.contains(wanted)) << wanted;
  }
  EXPECT_GE(Clips().music.size(), 2u);
}

// The game's own reader takes every file, with the length it will wait for.
TEST(Synth, TheGameReadsEveryClip) {
  Resources resources;
  const std::vector<std::string> loaded = LoadWavClips(resources, ContentPath("audio"), "audio");
  // Equal counts mean that the reader neither skipped a clip's file nor took one extra.
  EXPECT_EQ(loaded.size(), Clips().effects.size() + Clips().music.size());
  for (const auto* list : {&Clips().effects, &Clips().music}) {
    for (const Clip& clip : *list) {
      const WavInfo info = ReadWavInfo(ContentPath("audio/" + clip.name + ".wav"));
      EXPECT_EQ(info.channels, 1) << clip.name;
      EXPECT_EQ(info.sampleRate, kSampleRate) << clip.name;
      // The tolerance of 1 ms is about 22 samples at this rate.
      EXPECT_NEAR(info.seconds, static_cast<double>(clip.samples.size()) / kSampleRate, 1e-3) << clip.name;
    }
  }
}

TEST(WavFile, RoundTripsAndRefusesWhatIsNotAWav) {
  // Zero, both signs and both ends of the 16-bit range, so a slip in sign or byte order shows up.
  const std::vector<int16_t> samples{0, 1, -1, 32767, -32768, 1234};
  const DecodedWav back = DecodeWav(EncodeWav(samples, 22050), "t.wav");
  EXPECT_EQ(back.samples, samples);
  EXPECT_EQ(back.sampleRate, 22050);
  const std::string good = EncodeWav(samples, 22050);
  // In turn: no RIFF header; a cut inside the format chunk, which needs bytes up to 36; a header
  // with no chunks; and a data chunk that claims 65,535 bytes with none following. The third needs
  // its explicit length of 12 because the literal holds zero bytes.
  for (const std::string& bad : {std::string("not a wav"), good.substr(0, 30), std::string("RIFF\0\0\0\0WAVE", 12),
                                 good.substr(0, 36) + "data" + std::string("\xff\xff\x00\x00", 4)}) {
    // The sizes 9, 30, 12 and 44 tell which input failed.
    EXPECT_THROW(DecodeWav(bad, "t.wav"), std::runtime_error) << bad.size();
  }
}

}  // namespace
}  // namespace leapgrid::synth
