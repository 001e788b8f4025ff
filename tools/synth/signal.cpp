/*
 * Renders tones into samples and brings the sum to its final level. AddTone runs each tone through
 * oscillator, low pass, high pass and envelope, and adds it to a float buffer; Mix does this for a
 * list of voices. Phase, filters and noise start fresh for every tone. The sum may exceed full
 * scale until Master scales it and rounds to 16 bits, so Master comes last.
 */
#include "tools/synth/signal.h"

#include <algorithm>
#include <cmath>

namespace leapgrid::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Softens the corners of square and saw waves (polyBLEP), which would
// otherwise alias into a harsh hiss at this sample rate.
double PolyBlep(double phase, double step) {
  // Just after the wrap the correction runs from -1 to 0, just before it from 0 to 1. Added to an
  // upward jump from -1 to 1, both sides meet at 0.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Envelope(const Tone& tone, double t) {
  // Decay is a time constant, not a length: after that time about 37% of the way down to sustain
  // is left. An attack of 0 skips the division.
  double level = t < tone.attack ? t / tone.attack
                                 : tone.sustain + (1.0 - tone.sustain) * std::exp(-(t - tone.attack) / tone.decay);
  const double releaseStart = tone.seconds - tone.release;
  // Multiplies the level, so the fade reaches zero at the tone's end from wherever the decay
  // stands.
  if (tone.release > 0.0 && t > releaseStart) level *= std::max(0.0, (tone.seconds - t) / tone.release);
  return level;
}

double OnePoleCoefficient(double hz) { return 1.0 - std::exp(-2.0 * kPi * hz / kSampleRate); }

}  // namespace

// The shifts and their order fix the sequence for a seed; changing them changes every clip with
// noise.
double NoiseSource::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

void AddTone(Buffer& out, double atSeconds, const Tone& tone) {
  const auto start = static_cast<size_t>(std::lround(atSeconds * kSampleRate));
  const auto count = static_cast<size_t>(std::lround(tone.seconds * kSampleRate));
  // Only grows the buffer, so overlapping tones add up.
  if (out.size() < start + count) out.resize(start + count, 0.0f);
  NoiseSource noise(tone.seed);
  // A coefficient of 1 lets the signal through unchanged.
  const double lowPass = tone.lowPassHz > 0.0 ? OnePoleCoefficient(tone.lowPassHz) : 1.0;
  const double highPass = tone.highPassHz > 0.0 ? OnePoleCoefficient(tone.highPassHz) : 0.0;
  // The logarithm gives equal musical intervals in equal times: 220 to 880 Hz passes 440 halfway.
  const double glide = tone.endHz > 0.0 ? std::log(tone.endHz / tone.startHz) : 0.0;
  double phase = 0.0;
  double low = 0.0;
  double floorLevel = 0.0;  // the slow part the high pass removes
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double hz = tone.startHz * std::exp(glide * t / tone.seconds);
    if (tone.vibratoSemitones > 0.0) {
      hz *= std::pow(2.0, tone.vibratoSemitones * std::sin(2.0 * kPi * tone.vibratoHz * t) / 12.0);
    }
    // At most half a cycle per sample, the highest pitch the rate can carry.
    const double step = std::min(hz / kSampleRate, 0.5);
    double value = 0.0;
    switch (tone.wave) {
      case Wave::Sine: value = std::sin(2.0 * kPi * phase); break;
      case Wave::Triangle: value = 1.0 - 4.0 * std::abs(phase - 0.5); break;
      case Wave::Square: {
        value = phase < tone.duty ? 1.0 : -1.0;
        value += PolyBlep(phase, step);
        // Moves the falling edge to the wrap point, where PolyBlep works; subtracted because this
        // jump goes down.
        double shifted = phase + (1.0 - tone.duty);
        shifted -= std::floor(shifted);
        value -= PolyBlep(shifted, step);
        break;
      }
      case Wave::Saw: value = 2.0 * phase - 1.0 - PolyBlep(phase, step); break;
      case Wave::Noise: value = noise.Next(); break;
    }
    // Summed step by step so that glide and vibrato bend the pitch without a jump in the wave.
    phase += step;
    phase -= std::floor(phase);
    low += lowPass * (value - low);
    value = low;
    if (highPass > 0.0) {
      floorLevel += highPass * (value - floorLevel);
      value -= floorLevel;
    }
    out[start + i] += static_cast<float>(value * tone.volume * Envelope(tone, t));
  }
}

// Merges the lists without shifting times: b does not wait for a to end.
Voices operator+(Voices a, const Voices& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Buffer Mix(const Voices& voices) {
  Buffer out;
  for (const Voice& v : voices) AddTone(out, v.at, v.tone);
  return out;
}

std::vector<int16_t> Master(const Buffer& clip, double rmsDb, double peakLimitDb) {
  double highest = 0.0;
  double sum = 0.0;
  for (float s : clip) {
    highest = std::max(highest, static_cast<double>(std::abs(s)));
    sum += static_cast<double>(s) * s;
  }
  const double rms = clip.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.size()));
  // The smaller gain wins, so the peak limit holds even if the loudness is missed. With RMS 0.1,
  // peak 0.5 and targets of -15 and -3 dB, the gains are 1.78 and 1.42; 1.42 is used and the RMS
  // ends near -17 dB. Silence gets 0 and avoids the division.
  const double gain = highest > 0.0 ? std::min(std::pow(10.0, rmsDb / 20.0) / rms, std::pow(10.0, peakLimitDb / 20.0) / highest)
                                    : 0.0;
  std::vector<int16_t> out(clip.size());
  for (size_t i = 0; i < clip.size(); ++i) {
    const double v = std::clamp(clip[i] * gain, -1.0, 1.0);
    out[i] = static_cast<int16_t>(std::lround(v * 32767.0));
  }
  return out;
}

}  // namespace leapgrid::synth
