/*
 * Turns voices into stereo samples on demand. StartVoice gets the decoded clip through Load and
 * sets a fractional read position, UpdateVoice replaces the settings, and Mix adds the voices
 * together, advances them and drops those that ran out. Decoded clips and failed files are
 * remembered by file name, so a later start does not read them again. Voices share the decoded
 * samples and own only their position and settings.
 */
#include "platform/audio/mixdown_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_clips.h"
#include "platform/base/log.h"

namespace leapgrid {
namespace {

// Positional voices pan fully this many units to the side of the listener.
constexpr float kPanDistance = 8.0f;

}  // namespace

MixdownAudioBackend::MixdownAudioBackend(std::filesystem::path contentRoot, int sampleRate)
    : contentRoot_(std::move(contentRoot)), rate_(sampleRate) {}

std::shared_ptr<const MixdownAudioBackend::Samples> MixdownAudioBackend::Load(const AudioClip& clip) {
  if (clip.file.empty() || failed_.count(clip.file) != 0) return nullptr;
  if (auto it = samples_.find(clip.file); it != samples_.end()) return it->second;
  try {
    const WavSamples wav = ReadWavSamples(contentRoot_ / clip.file);
    auto samples = std::make_shared<Samples>();
    samples->channels = wav.info.channels;
    samples->rate = wav.info.sampleRate;
    samples->data.reserve(wav.data.size());
    // Maps the 16-bit range to -1 up to just below 1: 16384 becomes 0.5, -32768 becomes -1.
    for (int16_t value : wav.data) samples->data.push_back(static_cast<float>(value) / 32768.0f);
    return samples_[clip.file] = std::move(samples);
  } catch (const WavError& error) {
    failed_[clip.file] = true;
    log::Error("sound " + clip.name + ": " + error.what());
    return nullptr;
  }
}

void MixdownAudioBackend::StartVoice(VoiceId id, const AudioClip& clip, const std::string& source,
                                     const VoiceState& state, bool oneShot, double realTime) {
  (void)source;
  (void)oneShot;
  (void)realTime;
  // The former voice goes first, so a start that fails below leaves the id silent instead of
  // playing its old clip.
  StopVoice(id);
  std::shared_ptr<const Samples> samples = Load(clip);
  if (!samples || samples->frames() == 0) return;
  Voice voice;
  // Counted at the clip's own rate, not the output rate: 0.05 s at 8000 Hz is frame 400. A
  // negative time starts at 0, and a start at or past the end adds no voice, looping or not.
  voice.position = std::max(0.0, static_cast<double>(state.time)) * samples->rate;
  if (voice.position >= static_cast<double>(samples->frames())) return;
  voice.samples = std::move(samples);
  voice.state = state;
  voices_[id] = std::move(voice);
}

void MixdownAudioBackend::UpdateVoice(VoiceId id, const VoiceState& state) {
  if (auto it = voices_.find(id); it != voices_.end()) it->second.state = state;
}

void MixdownAudioBackend::StopVoice(VoiceId id) { voices_.erase(id); }

void MixdownAudioBackend::Mix(int frames, std::vector<float>& out) {
  const size_t begin = out.size();
  // The new part starts at zero so that voices can be added to it; what earlier calls appended
  // stays as it is.
  out.resize(begin + static_cast<size_t>(frames) * kChannels, 0.0f);
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& voice = it->second;
    const Samples& samples = *voice.samples;
    const size_t length = samples.frames();
    const VoiceState& state = voice.state;
    const float volume = state.mute ? 0.0f : std::clamp(state.volume, 0.0f, 1.0f);
    const float side = std::clamp((state.position.x - listener_.x) / kPanDistance, -1.0f, 1.0f) * state.spatialBlend;
    // Only the far side gets quieter: side 0 keeps both at full volume, side 0.5 gives left 0.5
    // and right 1.
    const float left = volume * std::min(1.0f, 1.0f - side);
    const float right = volume * std::min(1.0f, 1.0f + side);
    // Clip frames per output frame: a 22050 Hz clip at pitch 2, mixed at 44100 Hz, moves by 1.
    const double step = static_cast<double>(samples.rate) / rate_ * std::clamp(state.pitch, 0.1f, 10.0f);
    bool ended = false;
    for (int f = 0; f < frames && !ended; ++f) {
      const auto i = static_cast<size_t>(voice.position);
      // The last frame blends into frame 0 in a loop and into itself otherwise, so no read passes
      // the end.
      const size_t j = i + 1 < length ? i + 1 : (state.loop ? 0 : i);
      const auto t = static_cast<float>(voice.position - static_cast<double>(i));
      const auto at = [&](size_t frame, int channel) {
        // A mono clip has channel 0 only, which then feeds both sides.
        return samples.data[frame * static_cast<size_t>(samples.channels) +
                            static_cast<size_t>(std::min(channel, samples.channels - 1))];
      };
      const float l = at(i, 0) + (at(j, 0) - at(i, 0)) * t;
      const float r = at(i, 1) + (at(j, 1) - at(i, 1)) * t;
      out[begin + static_cast<size_t>(f) * kChannels] += l * left;
      out[begin + static_cast<size_t>(f) * kChannels + 1] += r * right;
      voice.position += step;
      if (voice.position >= static_cast<double>(length)) {
        if (state.loop) {
          // Keeps the overshoot so that the loop holds its timing: with 800 frames, 801.5 goes on
          // at 1.5.
          voice.position = std::fmod(voice.position, static_cast<double>(length));
        } else {
          ended = true;
        }
      }
    }
    it = ended ? voices_.erase(it) : std::next(it);
  }
  // Limited only after all voices are summed, so the order of the voices does not change which
  // peaks are cut.
  for (size_t i = begin; i < out.size(); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace leapgrid
