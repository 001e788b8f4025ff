// The audio backend of headless runs and tests: makes no sound and records
// every voice that starts, with what it was given, and keeps the voices that
// sound now.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace leapgrid {

class HeadlessAudioBackend final : public AudioBackend {
 public:
  struct PlayEvent {
    VoiceId voice = 0;
    std::string clip;
    std::string source;
    float volume = 0.0f;
    float pitch = 0.0f;
    bool mute = false;
    bool loop = false;
    bool oneShot = false;
    float spatialBlend = 0.0f;
    Vector3 position;
    float offset = 0.0f;  // where in the clip it started (a resumed pause > 0)
    double time = 0.0;    // engine real time of the start
  };
  struct Voice {
    std::string clip;
    std::string source;
    VoiceState state;
  };

  void StartVoice(VoiceId id, const AudioClip& clip, const std::string& source, const VoiceState& state,
                  bool oneShot, double realTime) override;
  void UpdateVoice(VoiceId id, const VoiceState& state) override;
  void StopVoice(VoiceId id) override;
  void SetListener(Vector3 position) override { listener_ = position; }

  // Every start, in order.
  const std::vector<PlayEvent>& plays() const { return plays_; }
  // Starts of `clip`.
  std::vector<PlayEvent> PlaysOf(std::string_view clip) const;
  size_t PlayCount(std::string_view clip) const;
  // Voices sounding now, by id (start order).
  const std::map<VoiceId, Voice>& voices() const { return voices_; }
  // True while some voice plays `clip`, muted or not.
  bool IsSounding(std::string_view clip) const;
  size_t stopCount() const { return stops_; }
  Vector3 listener() const { return listener_; }
  void Clear();

 private:
  std::vector<PlayEvent> plays_;
  std::map<VoiceId, Voice> voices_;
  size_t stops_ = 0;
  Vector3 listener_;
};

}  // namespace leapgrid
