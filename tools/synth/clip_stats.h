// Levels of a 16-bit clip, to judge loudness and clipping without ears.
#pragma once

#include <cstdint>
#include <vector>

namespace leapgrid::synth {

struct ClipStats {
  double seconds = 0.0;
  double peakDb = -120.0;   // highest sample, dB below full scale
  double rmsDb = -120.0;    // loudness over the whole clip
  int clippedSamples = 0;   // samples at full scale
};

ClipStats Measure(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace leapgrid::synth
