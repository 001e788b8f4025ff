// The synthesiser's building blocks: one tone (an oscillator with a pitch
// glide, vibrato, an envelope and simple filters), the voices a sound is made
// of (tones with their start times) mixed into a buffer of float samples, and
// the master step that sets a clip's level and turns it into 16-bit samples.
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

  // Copies with one setting changed, so a recipe writes a tone as one line:
  //   Osc(Wave::Square, 280, 0.14, 0.5).Glide(620).Duty(0.25)
  // What sounds:
  Tone Shape(Wave w) const { return With(&Tone::wave, w); }
  Tone Pitch(double hz) const { return With(&Tone::startHz, hz); }
  Tone Glide(double toHz) const { return With(&Tone::endHz, toHz); }
  Tone Vibrato(double hz, double semitones) const {
    return With(&Tone::vibratoHz, hz).With(&Tone::vibratoSemitones, semitones);
  }
  // How long and how loud:
  Tone Length(double s) const { return With(&Tone::seconds, s); }
  Tone Volume(double v) const { return With(&Tone::volume, v); }
  Tone Attack(double s) const { return With(&Tone::attack, s); }
  Tone Decay(double s) const { return With(&Tone::decay, s); }
  Tone Sustain(double level) const { return With(&Tone::sustain, level); }
  Tone Release(double s) const { return With(&Tone::release, s); }
  // Its colour:
  Tone Duty(double d) const { return With(&Tone::duty, d); }
  Tone LowPass(double hz) const { return With(&Tone::lowPassHz, hz); }
  Tone HighPass(double hz) const { return With(&Tone::highPassHz, hz); }
  Tone Seed(uint32_t s) const { return With(&Tone::seed, s); }

 private:
  template <typename T>
  Tone With(T Tone::*field, T value) const {
    Tone t = *this;
    t.*field = value;
    return t;
  }
};

// A tone of `wave` at `hz` for `seconds` peaking at `volume`, with the default
// envelope; the chained setters above change the rest.
inline Tone Osc(Wave wave, double hz, double seconds, double volume) {
  return Tone{}.Shape(wave).Pitch(hz).Length(seconds).Volume(volume);
}

// A sound as the tones it is made of, each with where it starts (seconds).
struct Voice {
  double at = 0.0;
  Tone tone;
};
using Voices = std::vector<Voice>;

// Both lists, `a`'s voices first (the order tones are mixed in).
Voices operator+(Voices a, const Voices& b);

// Mixes every voice, in order, into one buffer.
Buffer Mix(const Voices& voices);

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
