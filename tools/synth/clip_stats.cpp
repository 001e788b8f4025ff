/*
 * Reduces finished 16-bit samples to length, peak, RMS and a full-scale count in one pass, both
 * levels relative to 32767.
 */
#include "tools/synth/clip_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace leapgrid::synth {

ClipStats Measure(const std::vector<int16_t>& samples, int sampleRate) {
  ClipStats stats;
  stats.seconds = static_cast<double>(samples.size()) / sampleRate;
  // Keeps the -120 dB defaults and avoids dividing by zero below.
  if (samples.empty()) return stats;
  int peak = 0;
  double sum = 0.0;
  for (int16_t s : samples) {
    // Widened first, since 32768 does not fit in int16_t.
    peak = std::max(peak, std::abs(static_cast<int>(s)));
    sum += static_cast<double>(s) * s;
    if (s >= 32767 || s <= -32767) ++stats.clippedSamples;
  }
  const auto db = [](double v) { return v > 0.0 ? 20.0 * std::log10(v / 32767.0) : -120.0; };
  stats.peakDb = db(peak);
  stats.rmsDb = db(std::sqrt(sum / static_cast<double>(samples.size())));
  return stats;
}

}  // namespace leapgrid::synth
