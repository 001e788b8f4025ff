/*
 * Walks the RIFF chunks of a WAV file up to its sample data and turns what it finds into lengths,
 * samples or registered clips. Both readers share one header walk, which leaves the stream at the
 * first sample byte, so ReadWavSamples can go on reading from there. LoadWavClips works in two
 * passes, all headers first and registration after, so a WavError from any file leaves the
 * resources untouched.
 */
#include "platform/audio/wav_clips.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/core/resources.h"

namespace leapgrid {
namespace {

// WAV numbers are little-endian; building them byte by byte works on any host and at any
// alignment. Bytes 22 56 00 00 (hex) give 0x5622, which is 22050. The casts come before the shifts
// because a top byte of 0x80 or more would not fit a signed int.
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Reads up to the start of the sample data; `dataBytes` is its size.
WavInfo ReadWavHeader(std::ifstream& in, const std::string& name, uint32_t& dataBytes) {
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
      std::string(reinterpret_cast<char*>(riff.data()), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(riff.data()) + 8, 4) != "WAVE") {
    throw WavError(name + " is not a WAV file");
  }
  WavInfo info;
  bool haveFormat = false;
  // Ends only by returning at "data" or by throwing. A skip that runs past the end of the file
  // shows up as a failed read of the next chunk header.
  while (true) {
    std::array<unsigned char, 8> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
      throw WavError(name + " has no sound data");
    }
    const std::string id(reinterpret_cast<char*>(header.data()), 4);
    const uint32_t size = U32(header.data() + 4);
    if (id == "fmt ") {
      // The fields read below reach up to byte 16, and the buffer holds 64, so both bounds are
      // needed before the read.
      if (size < 16 || size > 64) throw WavError(name + " has a damaged format block");
      std::array<unsigned char, 64> format{};
      if (!in.read(reinterpret_cast<char*>(format.data()), size)) throw WavError(name + " has a damaged format block");
      // RIFF pads chunks to an even length; without this the next id would be read one byte off.
      if (size % 2 != 0) in.ignore(1);
      const uint16_t tag = U16(format.data());
      info.channels = U16(format.data() + 2);
      info.sampleRate = static_cast<int>(U32(format.data() + 4));
      info.bitsPerSample = U16(format.data() + 14);
      // Besides choosing the format, this keeps channels and sampleRate above zero for the
      // divisions under "data".
      if (tag != 1 || info.bitsPerSample != 16 || info.channels < 1 || info.channels > 2 || info.sampleRate < 8000 ||
          info.sampleRate > 192000) {
        throw WavError(name + " must hold 16-bit PCM sound, mono or stereo");
      }
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) throw WavError(name + " has sound data before its format");
      // A frame is one 2-byte sample per channel: 352800 bytes of stereo are 88200 frames, which
      // last 2 seconds at 44100.
      const auto frames = static_cast<double>(size) / (2.0 * info.channels);
      info.seconds = static_cast<float>(frames / info.sampleRate);
      dataBytes = size;
      return info;
    } else {
      in.ignore(static_cast<std::streamsize>(size + size % 2));
    }
  }
}

}  // namespace

WavInfo ReadWavInfo(const std::filesystem::path& file) {
  const std::string name = "sound file " + file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw WavError(name + " cannot be read");
  uint32_t dataBytes = 0;
  return ReadWavHeader(in, name, dataBytes);
}

WavSamples ReadWavSamples(const std::filesystem::path& file) {
  const std::string name = "sound file " + file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw WavError(name + " cannot be read");
  uint32_t dataBytes = 0;
  WavSamples samples;
  samples.info = ReadWavHeader(in, name, dataBytes);
  std::error_code error;
  // The file size bounds dataBytes before the buffer is made. It counts the headers too, so a file
  // short by only a few bytes passes here and is caught by the read below.
  const uintmax_t fileBytes = std::filesystem::file_size(file, error);
  // A damaged size must not make us allocate what the file cannot hold.
  if (error || dataBytes > fileBytes) throw WavError(name + " ends inside its sound data");
  // An odd last byte is dropped, since it is half a sample: 5 bytes become 4.
  std::vector<unsigned char> bytes(dataBytes / 2 * 2);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    throw WavError(name + " ends inside its sound data");
  }
  samples.data.resize(bytes.size() / 2);
  for (size_t i = 0; i < samples.data.size(); ++i) samples.data[i] = static_cast<int16_t>(U16(bytes.data() + 2 * i));
  return samples;
}

std::vector<std::string> LoadWavClips(Resources& resources, const std::filesystem::path& folder,
                                      const std::string& prefix) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return {};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".wav") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes the order of registration and of the returned
  // names repeatable.
  std::sort(files.begin(), files.end());
  struct Found {
    std::string name;
    float seconds;
    std::string file;
  };
  std::vector<Found> found;
  for (const auto& file : files) {
    const WavInfo info = ReadWavInfo(file);
    found.push_back({file.stem().string(), info.seconds, prefix + "/" + file.filename().string()});
  }
  std::vector<std::string> names;
  for (Found& clip : found) {
    AddAudioClip(resources, clip.name, clip.seconds, clip.file);
    // The name is moved out only after AddAudioClip has used it.
    names.push_back(std::move(clip.name));
  }
  return names;
}

}  // namespace leapgrid
