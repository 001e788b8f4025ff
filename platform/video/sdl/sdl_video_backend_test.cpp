/*
 * Runs the whole path from an encoded tone to a mixer device on SDL's dummy driver. A wrapper
 * counts the samples that the device's thread pulls from the stream. The test watches those counts
 * rise while the stream is hooked and stand still once it is not.
 */
#include "platform/video/sdl/sdl_video_backend.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/sdl/sdl_audio_backend.h"
#include "platform/store/scoped_temp_folder.h"
#include "platform/video/test_video_file.h"

namespace leapgrid {
namespace {

// Counts what the device takes from the stream it wraps.
class CountingStream final : public VideoStream {
 public:
  explicit CountingStream(std::unique_ptr<VideoStream> inner) : inner_(std::move(inner)) {}
  State state() const override { return inner_->state(); }
  std::string error() const override { return inner_->error(); }
  VideoFormat format() const override { return inner_->format(); }
  bool TakeFrame(double time, PixelImage& picture) override { return inner_->TakeFrame(time, picture); }
  bool Ended(double time) const override { return inner_->Ended(time); }
  void ReadSound(int16_t* samples, size_t count) override {
    inner_->ReadSound(samples, count);
    for (size_t i = 0; i < count; ++i) loud += std::abs(samples[i]) > 2000 ? 1 : 0;
    read += count;
  }
  // Atomic because the mixer's thread adds to the counts while the test polls them.
  std::atomic<size_t> read{0};
  std::atomic<size_t> loud{0};

 private:
  std::unique_ptr<VideoStream> inner_;
};

TEST(SdlVideoBackendTest, TheHeardStreamsSoundGoesToTheMixerDevice) {
  // Set before the audio backend opens the device, so the test needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ScopedTempFolder folder{"leapgrid-video-sdl"};
  testing::TestVideo video;
  video.frames = 20;
  WriteTestVideo(folder.path() / "tone.mkv", video);

  SdlAudioBackend audio(folder.path());
  {
    // Made after the audio backend, as its constructor asks the mixer for the open device's
    // format.
    SdlVideoBackend backend;
    EXPECT_EQ(backend.soundFormat().rate, audio.deviceRate());
    EXPECT_EQ(backend.soundFormat().channels, 2);
    CountingStream stream(backend.Open(folder.path() / "tone.mkv"));
    backend.SetSound(&stream, 1.0f);
    EXPECT_NE(Mix_GetMusicHookData(), nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (stream.loud < 1000 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(stream.loud, 1000u) << "the device plays the tone";
    // The stream is declared after the backend and so destroyed first; unhooking here keeps the
    // mixer from reading a destroyed stream.
    backend.SetSound(nullptr, 0.0f);
    const size_t after = stream.read;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(stream.read, after) << "a stream no longer heard is not read";
  }
  EXPECT_EQ(Mix_GetMusicHookData(), nullptr);
}

}  // namespace
}  // namespace leapgrid
