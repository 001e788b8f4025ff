// Test helper: writes small WAV files, whole or broken on purpose.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace leapgrid::testing {

inline void Put32(std::vector<char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void Put16(std::vector<char>& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// A WAV file of `frames` frames, every sample `value` (16-bit files only);
// `bits` and `tag` let a test break it.
inline void WriteWav(const std::filesystem::path& file, int rate, int channels, uint32_t frames, uint16_t bits = 16,
                     uint16_t tag = 1, bool extraChunk = false, int16_t value = 0) {
  std::vector<char> out{'R', 'I', 'F', 'F'};
  Put32(out, 0);
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  if (extraChunk) {
    out.insert(out.end(), {'L', 'I', 'S', 'T'});
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
  }
  out.insert(out.end(), {'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, tag);
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(out, static_cast<uint16_t>(channels * bits / 8));
  Put16(out, bits);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  const uint32_t bytes = frames * static_cast<uint32_t>(channels) * bits / 8;
  Put32(out, bytes);
  if (bits == 16) {
    for (uint32_t i = 0; i < bytes / 2; ++i) Put16(out, static_cast<uint16_t>(value));
  } else {
    out.resize(out.size() + bytes, 0);
  }
  std::ofstream(file, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace leapgrid::testing
