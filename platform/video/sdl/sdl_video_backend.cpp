/*
 * Joins video streams to the open SDL_mixer device. The constructor learns the device's rate and
 * channels, Open asks for streams in that format, and SetSound hooks one stream so that the
 * mixer's thread pulls its samples through the callback.
 */
#include "platform/video/sdl/sdl_video_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/base/log.h"
#include "platform/video/ffmpeg_video_stream.h"

namespace leapgrid {
namespace {

void SDLCALL MixVideoSound(void* heard, Uint8* out, int bytes) {
  const auto& [stream, volume] = *static_cast<const SdlVideoBackend::Heard*>(heard);
  auto* samples = reinterpret_cast<int16_t*>(out);
  const size_t count = static_cast<size_t>(bytes) / 2;
  stream->ReadSound(samples, count);
  if (volume >= 1.0f) return;
  // SetSound clamps the volume to 0..1, so a scaled sample still fits 16 bits: 1000 at 0.5 becomes
  // 500.
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(static_cast<float>(samples[i]) * volume);
}

}  // namespace

SdlVideoBackend::SdlVideoBackend() {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS) {
    log::Warning("video: no 16-bit sound device open; videos play silent");
    // Zero channels marks the missing device; SetSound then does nothing.
    sound_ = SoundFormat{0, 0};
    return;
  }
  sound_ = SoundFormat{rate, channels};
}

// The hook holds the address of heard_, so it must be gone before the object is.
SdlVideoBackend::~SdlVideoBackend() { SetSound(nullptr, 0.0f); }

std::unique_ptr<VideoStream> SdlVideoBackend::Open(const std::filesystem::path& file) {
  return OpenFfmpegVideo(file, sound_);
}

void SdlVideoBackend::SetSound(VideoStream* stream, float volume) {
  if (sound_.channels == 0) return;
  // Unhooked first, so the mixer's thread never reads a half-changed pair.
  Mix_HookMusic(nullptr, nullptr);
  if (!stream) return;
  heard_ = Heard{stream, std::clamp(volume, 0.0f, 1.0f)};
  Mix_HookMusic(&MixVideoSound, &heard_);
}

}  // namespace leapgrid
