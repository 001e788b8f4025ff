/*
 * Keeps two records of what it is told: a log of starts that only Clear empties, and a map of the
 * voices started and not yet stopped. Queries by clip name read one or the other. No clock runs
 * here, so even a voice that does not loop stays in the map until StopVoice or Clear.
 */
#include "platform/audio/headless_audio_backend.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"

namespace leapgrid {

void HeadlessAudioBackend::StartVoice(VoiceId id, const AudioClip& clip, const std::string& source,
                                      const VoiceState& state, bool oneShot, double realTime) {
  plays_.push_back(PlayEvent{id, clip.name, source, state.volume, state.pitch, state.mute, state.loop, oneShot,
                             state.spatialBlend, state.position, state.time, realTime});
  // Starting an id again replaces its voice without counting a stop.
  voices_[id] = Voice{clip.name, source, state};
}

void HeadlessAudioBackend::UpdateVoice(VoiceId id, const VoiceState& state) {
  auto it = voices_.find(id);
  if (it != voices_.end()) it->second.state = state;
}

void HeadlessAudioBackend::StopVoice(VoiceId id) {
  // Only a stop that removed a voice counts, so an unknown or already stopped id adds nothing.
  if (voices_.erase(id) > 0) ++stops_;
}

std::vector<HeadlessAudioBackend::PlayEvent> HeadlessAudioBackend::PlaysOf(std::string_view clip) const {
  std::vector<PlayEvent> out;
  for (const PlayEvent& e : plays_) {
    if (e.clip == clip) out.push_back(e);
  }
  return out;
}

size_t HeadlessAudioBackend::PlayCount(std::string_view clip) const {
  return static_cast<size_t>(std::count_if(plays_.begin(), plays_.end(), [&](const PlayEvent& e) { return e.clip == clip; }));
}

bool HeadlessAudioBackend::IsSounding(std::string_view clip) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const auto& v) { return v.second.clip == clip; });
}

void HeadlessAudioBackend::Clear() {
  plays_.clear();
  voices_.clear();
  stops_ = 0;
}

}  // namespace leapgrid
