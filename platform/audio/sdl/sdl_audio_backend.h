// The audio backend over SDL2_mixer: every voice plays on a mixer channel.
//
// Clips are read from their WAV files (relative to the content root) once and
// converted to the device's format. A voice at a pitch other than 1 plays a
// copy resampled to that rate (kept per clip and pitch step), so the pitch
// spread of effects is heard; a voice that starts part-way (a resumed pause)
// plays from that point. Volume and mute follow the source every frame;
// positional voices are panned by where they are left or right of the
// listener. A clip whose file is missing or damaged is logged once, naming
// the file, and stays silent.
//
// Reading a long clip (the music) takes tens of milliseconds: PreloadInBackground
// hands clips to a worker thread so that no frame waits on them. Everything
// else, the worker's results included, is taken on the owning thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"

struct Mix_Chunk;

namespace leapgrid {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the audio device; throws std::runtime_error when it cannot.
  explicit SdlAudioBackend(std::filesystem::path contentRoot);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void StartVoice(VoiceId id, const AudioClip& clip, const std::string& source, const VoiceState& state,
                  bool oneShot, double realTime) override;
  void UpdateVoice(VoiceId id, const VoiceState& state) override;
  void StopVoice(VoiceId id) override;
  void SetListener(Vector3 position) override { listener_ = position; }

  // Reads a clip's samples ahead of its first play; false when it cannot be had.
  bool Preload(const AudioClip& clip);
  // Reads the clips' samples on a worker thread, in order. A clip played
  // before the worker reached it is read at once instead; one the worker is
  // reading is waited for.
  void PreloadInBackground(const std::vector<AudioClipPtr>& clips);
  // True once the worker has read every clip handed to it; takes what it
  // read so far (logging the files it could not read).
  bool BackgroundPreloadDone();
  int playingVoices() const;
  int deviceRate() const { return rate_; }

  // Pitch steps a resampled copy is kept for: 1/100.
  static constexpr int kPitchSteps = 100;

 private:
  struct Samples {
    std::vector<int16_t> data;  // interleaved, device format
  };
  // A clip file read off the owning thread: its samples, or why it failed.
  struct Decoded {
    std::string name;
    Samples samples;
    std::optional<std::string> error;
  };
  struct Pending {
    std::string name;
    std::string file;
  };
  struct Voice {
    int channel = -1;
    Mix_Chunk* view = nullptr;  // a part of a buffer this voice owns the header of
  };
  const Samples* Load(const AudioClip& clip, int pitchStep);
  // Safe on any thread once the device is open.
  static Decoded Decode(const std::filesystem::path& file);
  // Takes what the worker read of `file` (waiting while it reads it, taking
  // it from its queue when it has not begun); false when it was not handed over.
  bool TakePreloaded(const std::string& file);
  void Adopt(const std::string& file, Decoded decoded);
  void RunPreloads();
  void StopPreloads();
  void Apply(int channel, const VoiceState& state);
  void Release(Voice& voice);

  std::filesystem::path contentRoot_;
  int rate_ = 44100;
  int channels_ = 2;
  std::map<std::pair<std::string, int>, Samples> samples_;
  std::map<std::string, bool> failed_;
  std::map<VoiceId, Voice> voices_;
  std::map<int, VoiceId> channelVoice_;
  Vector3 listener_;

  // Shared with the worker, under preloadMutex_.
  std::mutex preloadMutex_;
  std::condition_variable preloadChanged_;
  std::deque<Pending> preloadQueue_;
  std::optional<std::string> preloading_;  // the file the worker reads now
  std::map<std::string, Decoded> preloaded_;
  bool stopPreloads_ = false;
  std::thread preloadWorker_;
};

}  // namespace leapgrid
