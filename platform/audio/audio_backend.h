// What makes the sound: the interface between AudioSource components and an
// audio device.
//
// Sources drive voices: a voice is one clip playing on one source (a source's
// main clip, or one of its overlapping one-shots). A voice starts, receives
// its settings every frame while it sounds, and stops (ended, stopped,
// paused or its source went away). Playback positions are kept by the
// sources on the engine's real-time clock; a backend plays what it is told.
//
// One backend serves the process (AudioOutput); the headless one records.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/vector.h"

namespace leapgrid {

struct AudioClip;

using VoiceId = uint64_t;

// Settings of a voice as its source has them now.
struct VoiceState {
  float volume = 1.0f;  // 0..1, one-shots already scaled
  float pitch = 1.0f;
  bool mute = false;
  bool loop = false;
  float spatialBlend = 0.0f;  // 0 = 2D, 1 = fully positional
  Vector3 position;           // world position of the source
  float time = 0.0f;          // playback position in the clip, seconds
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // `source` is the source object's name; `realTime` the engine's real time.
  virtual void StartVoice(VoiceId id, const AudioClip& clip, const std::string& source, const VoiceState& state,
                          bool oneShot, double realTime) = 0;
  // Every frame while the voice sounds. Unknown ids are ignored.
  virtual void UpdateVoice(VoiceId id, const VoiceState& state) = 0;
  // Unknown ids are ignored.
  virtual void StopVoice(VoiceId id) = 0;
  virtual void SetListener(Vector3 position) = 0;
};

}  // namespace leapgrid
