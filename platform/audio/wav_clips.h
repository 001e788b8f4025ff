// The game's sound clips: every WAV file of a folder (content/audio) becomes
// an AudioClip named after the file's stem, with its length read from the
// file's header, so a clip is known by name before any sound device exists.
//
// Only 16-bit PCM files are taken. A file whose header is damaged, or of
// another format, is a WavError naming the file; nothing is registered then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace leapgrid {

class Resources;

class WavError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WavInfo {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  float seconds = 0.0f;
};

// Reads the header of one WAV file. Throws WavError.
WavInfo ReadWavInfo(const std::filesystem::path& file);

struct WavSamples {
  WavInfo info;
  std::vector<int16_t> data;  // interleaved when stereo
};

// Reads the whole file. Throws WavError, also for a file cut short.
WavSamples ReadWavSamples(const std::filesystem::path& file);

// Registers every "*.wav" of `folder` (content root relative name `prefix`/
// file) in `resources`, sorted by name; returns the clip names. A missing
// folder registers nothing.
std::vector<std::string> LoadWavClips(Resources& resources, const std::filesystem::path& folder,
                                      const std::string& prefix);

}  // namespace leapgrid
