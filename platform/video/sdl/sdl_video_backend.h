// The video backend of the desktop program: files are decoded by FFmpeg
// (ffmpeg_video_stream.h) and the sound of the stream being heard is mixed
// into the SDL_mixer device under the other sounds, through the mixer's
// music hook (the game's music plays on ordinary channels).
//
// Make it after the audio backend has opened the device and drop it before
// the device closes. With no device open, videos play silent.
#pragma once

#include "platform/video/video_backend.h"

namespace leapgrid {

class SdlVideoBackend final : public VideoBackend {
 public:
  SdlVideoBackend();
  ~SdlVideoBackend() override;
  SdlVideoBackend(const SdlVideoBackend&) = delete;
  SdlVideoBackend& operator=(const SdlVideoBackend&) = delete;

  std::unique_ptr<VideoStream> Open(const std::filesystem::path& file) override;
  // The mixer holds its lock while it swaps the hook, so the old stream is
  // no longer read once this returns.
  void SetSound(VideoStream* stream, float volume) override;

  // channels 0 when no device is open.
  const SoundFormat& soundFormat() const { return sound_; }

  // What the mixer's thread reads: the stream and the volume it plays at.
  struct Heard {
    VideoStream* stream = nullptr;
    float volume = 1.0f;
  };

 private:
  SoundFormat sound_;
  Heard heard_;
};

}  // namespace leapgrid
