// 16-bit PCM WAV files, mono: the form every clip of content/audio takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace leapgrid::synth {

// The whole file: RIFF header, "fmt " and "data" chunks, little-endian.
std::string EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

struct DecodedWav {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<int16_t> samples;  // 16-bit files only
};

// Reads what EncodeWav writes (and any plain PCM WAV). Throws
// std::runtime_error naming `source` when the file is not one.
DecodedWav DecodeWav(const std::string& bytes, const std::string& source);

}  // namespace leapgrid::synth
