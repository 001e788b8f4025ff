/*
 * Writes and reads WAV files in memory, byte by byte, so the result does not depend on the
 * machine's byte order. EncodeWav puts a fixed 44-byte header before the samples. DecodeWav walks
 * the chunks instead of trusting fixed offsets, checks each chunk's size before reading its body,
 * and returns at the first data chunk, which must come after the format chunk.
 */
#include "tools/synth/wav_file.h"

#include <fmt/format.h>

#include <stdexcept>

namespace leapgrid::synth {
namespace {

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
uint32_t Get32(const std::string& in, size_t at) {
  uint32_t v = 0;
  // Goes from the highest byte down. The cast to uint8_t stops a byte of 0x80 or more from being
  // sign-extended over the others.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(in[at + static_cast<size_t>(i)]);
  return v;
}
uint16_t Get16(const std::string& in, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(in[at]) | (static_cast<uint8_t>(in[at + 1]) << 8));
}

}  // namespace

std::string EncodeWav(const std::vector<int16_t>& samples, int sampleRate) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44. Six samples give 12 data
  // bytes, a size of 48 and a file of 56 bytes.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(sampleRate));
  Put32(out, static_cast<uint32_t>(sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

DecodedWav DecodeWav(const std::string& bytes, const std::string& source) {
  const auto fail = [&](const char* why) { return std::runtime_error(fmt::format("{}: {}", source, why)); };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    throw fail("not a RIFF WAVE file");
  }
  DecodedWav info;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = Get32(bytes, at + 4);
    const size_t body = at + 8;
    if (body + size > bytes.size()) throw fail("a chunk runs past the end of the file");
    if (id == "fmt ") {
      // The size test comes first, as the reads below reach 16 bytes into the body.
      if (size < 16 || Get16(bytes, body) != 1) throw fail("not PCM");
      info.channels = Get16(bytes, body + 2);
      info.sampleRate = static_cast<int>(Get32(bytes, body + 4));
      info.bitsPerSample = Get16(bytes, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) throw fail("data before the format chunk");
      // Other sample widths return their format with `samples` left empty.
      if (info.bitsPerSample == 16) {
        info.samples.resize(size / 2);
        for (size_t i = 0; i < info.samples.size(); ++i) info.samples[i] = static_cast<int16_t>(Get16(bytes, body + 2 * i));
      }
      return info;
    }
    // RIFF pads odd chunks to an even length: a 5-byte body is followed by one byte that its size
    // does not count.
    at = body + size + (size & 1);
  }
  throw fail("no data chunk");
}

}  // namespace leapgrid::synth
