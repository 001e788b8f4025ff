// An audio backend that makes no sound but mixes every voice into a stereo
// track in memory, in steps the caller takes with the engine's frames: for
// tools that keep what the game plays (the tutorial videos).
//
// Voices follow their sources as the SDL backend's do: volume and mute every
// frame, the pitch by resampling, a voice that starts part-way from there,
// positional voices panned by their side of the listener. A clip whose file
// is missing or damaged is logged once, naming the file, and stays silent.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace leapgrid {

class MixdownAudioBackend final : public AudioBackend {
 public:
  static constexpr int kChannels = 2;

  MixdownAudioBackend(std::filesystem::path contentRoot, int sampleRate);

  void StartVoice(VoiceId id, const AudioClip& clip, const std::string& source, const VoiceState& state,
                  bool oneShot, double realTime) override;
  void UpdateVoice(VoiceId id, const VoiceState& state) override;
  void StopVoice(VoiceId id) override;
  void SetListener(Vector3 position) override { listener_ = position; }

  // Appends the next `frames` sample frames of every sounding voice to `out`
  // (interleaved stereo, -1..1) and moves the voices on by as much.
  void Mix(int frames, std::vector<float>& out);
  int sampleRate() const { return rate_; }
  size_t soundingVoices() const { return voices_.size(); }

 private:
  struct Samples {
    int channels = 1;
    int rate = 44100;
    std::vector<float> data;  // interleaved
    size_t frames() const { return data.size() / static_cast<size_t>(channels); }
  };
  struct Voice {
    std::shared_ptr<const Samples> samples;
    VoiceState state;
    double position = 0.0;  // in the clip's sample frames
  };
  std::shared_ptr<const Samples> Load(const AudioClip& clip);

  std::filesystem::path contentRoot_;
  int rate_;
  std::map<std::string, std::shared_ptr<const Samples>> samples_;
  std::map<std::string, bool> failed_;
  std::map<VoiceId, Voice> voices_;
  Vector3 listener_;
};

}  // namespace leapgrid
