// The synthesiser's building blocks: one tone (an oscillator with a pitch
// glide, vibrato, an envelope and simple filters) added into a buffer of
// float samples, and the master step that sets a clip's level and turns it
// into 16-bit samples.
//
// Everything is deterministic: noise comes from our own seeded generator and
// the arithmetic is plain float/double, so a build writes the same bytes on
// every run.
#pragma once

#include <cstdint>
#include <vector>

namespace leapgrid::synth {

inline constexpr int kSampleRate = 22050;

using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Tone {
  Wave wave = Wave::Sine;
  double startHz = 440.0;
  double endHz = 0.0;       // 0: no glide; otherwise an exponential glide to it over the tone
  double seconds = 0.2;
  double volume = 0.5;      // peak of the envelope
  double attack = 0.005;    // seconds to full volume
  double decay = 0.1;       // time constant (s) of the fall towards `sustain` after the attack
  double sustain = 0.0;     // 0..1 of the volume
  double release = 0.02;    // linear fade to 0 over the last seconds of the tone
  double duty = 0.5;        // square waves: the high part of a cycle
  double vibratoHz = 0.0;
  double vibratoSemitones = 0.0;
  double lowPassHz = 0.0;   // 0: off (one pole)
  double highPassHz = 0.0;  // 0: off (one pole)
  uint32_t seed = 1;        // noise only
};

// Adds `tone` into `out` from `atSeconds` on, growing `out` when needed.
void AddTone(Buffer& out, double atSeconds, const Tone& tone);

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midiNote);

// Scales the clip to a loudness of `rmsDb` (dB below full scale, over the
// whole clip) unless that would put a peak above `peakLimitDb`, then rounds it
// to 16-bit samples. A silent clip stays silent.
std::vector<int16_t> Master(const Buffer& clip, double rmsDb, double peakLimitDb);

// Our own small generator (xorshift32), so noise is the same everywhere.
class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  // Uniform in -1..1.
  double Next();

 private:
  uint32_t state_;
};

}  // namespace leapgrid::synth
