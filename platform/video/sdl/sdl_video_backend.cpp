#include "platform/video/sdl/sdl_video_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/base/log.h"
#include "platform/video/ffmpeg_video_stream.h"

namespace leapgrid {
namespace {

void SDLCALL MixVideoSound(void* stream, Uint8* out, int bytes) {
  static_cast<VideoStream*>(stream)->ReadSound(reinterpret_cast<int16_t*>(out), static_cast<size_t>(bytes) / 2);
}

}  // namespace

SdlVideoBackend::SdlVideoBackend() {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS) {
    log::Warning("video: no 16-bit sound device open; videos play silent");
    sound_ = SoundFormat{0, 0};
    return;
  }
  sound_ = SoundFormat{rate, channels};
}

SdlVideoBackend::~SdlVideoBackend() { SetSound(nullptr); }

std::unique_ptr<VideoStream> SdlVideoBackend::Open(const std::filesystem::path& file) {
  return OpenFfmpegVideo(file, sound_);
}

void SdlVideoBackend::SetSound(VideoStream* stream) {
  if (sound_.channels == 0) return;
  Mix_HookMusic(stream ? &MixVideoSound : nullptr, stream);
}

}  // namespace leapgrid
