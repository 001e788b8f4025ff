// What plays videos: opens files as streams and makes their sound heard.
//
// One backend serves the process (VideoOutput below). The desktop program
// installs the SDL backend (sdl/sdl_video_backend.h: FFmpeg streams, the
// sound through SDL_mixer); tests install a fresh headless one to read what
// was opened and heard.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/video/video_stream.h"

namespace leapgrid {

class HeadlessVideoBackend;

class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  // Starts reading `file`; never null (a file that cannot be read gives a
  // stream that fails).
  virtual std::unique_ptr<VideoStream> Open(const std::filesystem::path& file) = 0;
  // The stream whose sound is heard from now on, at `volume` (0..1); null:
  // none. Once this returns, the backend no longer reads the stream it had,
  // so that one may be destroyed.
  virtual void SetSound(VideoStream* stream, float volume) = 0;
};

class VideoOutput {
 public:
  VideoOutput() = delete;

  static VideoBackend& Backend();
  // Null restores a fresh headless backend.
  static void SetBackend(std::unique_ptr<VideoBackend> backend);
  // Installs a fresh headless backend and returns it.
  static HeadlessVideoBackend& UseHeadless();
};

}  // namespace leapgrid
