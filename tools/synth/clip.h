// A named clip the synthesiser makes: the file stem of content/audio/<name>.wav
// and the name the game's AudioClip and sound manager use.
#pragma once

#include <string>
#include <vector>

#include "tools/synth/signal.h"

namespace leapgrid::synth {

struct Clip {
  std::string name;
  std::string what;  // one line for content/audio/README.md and --list
  Buffer samples;
  double loudnessDb = -15.0;  // the loudness Master aims at (RMS, dB below full scale)
};

// Peaks stay below this, in dB below full scale.
inline constexpr double kPeakLimitDb = -3.0;
// Effects are heard over the music.
inline constexpr double kEffectLoudnessDb = -15.0;
inline constexpr double kMusicLoudnessDb = -20.0;

// Every sound effect, in a fixed order.
std::vector<Clip> MakeEffects();
// Every music track, in a fixed order.
std::vector<Clip> MakeMusic();

}  // namespace leapgrid::synth
