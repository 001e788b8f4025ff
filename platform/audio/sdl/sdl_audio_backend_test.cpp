/*
 * Runs the SDL backend on SDL's dummy audio driver with WAV files written to a temporary folder,
 * so neither a sound device nor real clips are needed. Each test opens its own backend and judges
 * it by the number of playing voices and by the captured log. The tests cover pitched and resumed
 * voices, files that cannot be read, and clips handed to the worker thread. The counts hold only
 * while the clips still run, so the checks follow the starts closely.
 */
#include "platform/audio/sdl/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/base/log.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

// A mono 16-bit tone of `seconds` at 22050 Hz.
void WriteTone(const std::filesystem::path& file, float seconds) {
  const int rate = 22050;
  const auto frames = static_cast<uint32_t>(seconds * rate);
  std::vector<char> out;
  // Writes the low byte first, as WAV files need: 44100 in four bytes is 44 AC 00 00.
  auto put = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The size leaves out the first 8 bytes of the file: 36 bytes of the 44-byte header plus 2 per
  // frame, so 44136 for one second.
  put(36 + frames * 2, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put(frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    // The cast to 16 bits keeps the two's complement pattern of negative samples, whose low two
    // bytes are then written.
    put(static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(i * 0.05))), 2);
  }
  std::ofstream(file, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

class SdlAudioBackendTest : public ::testing::Test {
 protected:
  SdlAudioBackendTest() {
    // Must be set before a backend starts SDL's audio, which picks its driver then; the 1 replaces
    // a value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(root.path() / "audio");
    WriteTone(root.path() / "audio" / "Tone.wav", 1.0f);
  }

  ScopedTempFolder root{"leapgrid-audio"};
  AudioClipPtr tone = MakeAudioClip("Tone", 1.0f, "audio/Tone.wav");
};

TEST_F(SdlAudioBackendTest, VoicesPlayOnTheDummyDeviceAtAnyPitchAndStop) {
  SdlAudioBackend audio(root.path());
  VoiceState state;
  state.volume = 0.5f;
  audio.StartVoice(1, *tone, "source", state, false, 0.0);
  // Becomes pitch step 137, so this voice plays a resampled copy while voice 1 plays the clip as
  // decoded.
  state.pitch = 1.37f;  // the pitch spread of an effect
  audio.StartVoice(2, *tone, "source", state, true, 0.0);
  state.pitch = 1.0f;
  state.time = 0.5f;  // a resumed pause starts part-way
  // Starting part-way, the loop plays its remaining half second once, which is the shortest time
  // any of the three voices has left.
  state.loop = true;
  audio.StartVoice(3, *tone, "source", state, false, 0.0);
  EXPECT_EQ(audio.playingVoices(), 3);
  state.mute = true;
  audio.UpdateVoice(1, state);
  audio.UpdateVoice(99, state);  // unknown: ignored
  audio.StopVoice(2);
  EXPECT_EQ(audio.playingVoices(), 2);
  audio.StopVoice(1);
  audio.StopVoice(3);
  EXPECT_EQ(audio.playingVoices(), 0);
}

TEST_F(SdlAudioBackendTest, AMissingOrDamagedFileIsLoggedAndStaysSilent) {
  std::ofstream(root.path() / "audio" / "Bad.wav") << "not a sound";
  SdlAudioBackend audio(root.path());
  const AudioClipPtr missing = MakeAudioClip("Gone", 1.0f, "audio/Gone.wav");
  const AudioClipPtr bad = MakeAudioClip("Bad", 1.0f, "audio/Bad.wav");
  log::ScopedCapture capture;
  audio.StartVoice(1, *missing, "source", VoiceState{}, false, 0.0);
  // The second start finds the file already marked as failed and does not read it again.
  audio.StartVoice(2, *missing, "source", VoiceState{}, false, 0.0);
  audio.StartVoice(3, *bad, "source", VoiceState{}, false, 0.0);
  EXPECT_EQ(audio.playingVoices(), 0);
  EXPECT_TRUE(capture.Contains("Gone.wav"));
  EXPECT_TRUE(capture.Contains("Bad.wav"));
  EXPECT_FALSE(audio.Preload(*missing));
  // A failure is kept per file, so the good clip still loads.
  EXPECT_TRUE(audio.Preload(*tone));
}

TEST_F(SdlAudioBackendTest, ClipsHandedToTheWorkerPlayWhetherOrNotItReachedThemAndADamagedOneIsLoggedOnce) {
  std::ofstream(root.path() / "audio" / "Bad.wav") << "not a sound";
  std::vector<AudioClipPtr> clips;
  // Six clips of three seconds give the worker enough to do that the later ones are probably still
  // queued when the first voices start.
  for (int i = 0; i < 6; ++i) {
    const std::string name = "Long" + std::to_string(i);
    WriteTone(root.path() / "audio" / (name + ".wav"), 3.0f);
    clips.push_back(MakeAudioClip(name, 3.0f, "audio/" + name + ".wav"));
  }
  const AudioClipPtr bad = MakeAudioClip("Bad", 1.0f, "audio/Bad.wav");
  // Last in the queue, so it is the worker that meets the damaged file, not a start.
  clips.push_back(bad);
  log::ScopedCapture capture;
  SdlAudioBackend audio(root.path());
  audio.PreloadInBackground(clips);
  // The first is likely being read, the last not begun: both play at once.
  audio.StartVoice(1, *clips.front(), "source", VoiceState{}, false, 0.0);
  // If the worker has not begun this clip, the start takes it off the queue and decodes it on this
  // thread.
  audio.StartVoice(2, *clips[5], "source", VoiceState{}, false, 0.0);
  EXPECT_EQ(audio.playingVoices(), 2);
  while (!audio.BackgroundPreloadDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Ids 3 to 6 play clips 1 to 4, the ones not started yet, from samples the worker has handed
  // over by now.
  for (VoiceId id = 3; id < 7; ++id) audio.StartVoice(id, *clips[static_cast<size_t>(id) - 2], "source", VoiceState{}, false, 0.0);
  EXPECT_EQ(audio.playingVoices(), 6);
  // The damaged file was logged when BackgroundPreloadDone took the worker's results, so this
  // start adds neither a voice nor a second line.
  audio.StartVoice(7, *bad, "source", VoiceState{}, false, 0.0);
  EXPECT_EQ(audio.playingVoices(), 6);
  const auto badLines = std::count_if(capture.lines().begin(), capture.lines().end(),
                                      [](const log::ScopedCapture::Line& line) { return line.text.find("Bad.wav") != std::string::npos; });
  EXPECT_EQ(badLines, 1);
}

}  // namespace
}  // namespace leapgrid
