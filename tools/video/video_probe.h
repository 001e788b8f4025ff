// Reads a video file through and tells what it holds: every picture and
// every sound sample is decoded (libavformat/libavcodec), so a file that
// only looks right up to some point does not pass.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace leapgrid::video {

struct VideoFacts {
  std::string pictureCodec;  // e.g. "h264"
  int width = 0;
  int height = 0;
  double framesPerSecond = 0.0;
  int64_t pictures = 0;
  // The mean brightness (0..255) of each picture, in order.
  std::vector<double> brightness;
  std::string soundCodec;  // empty without sound
  int sampleRate = 0;
  int channels = 0;
  int64_t soundFrames = 0;  // samples per channel
  float soundPeak = 0.0f;   // the loudest sample, 0..1
  double seconds() const { return framesPerSecond > 0 ? static_cast<double>(pictures) / framesPerSecond : 0.0; }
};

// Throws VideoError (video_encoder.h) for a file that cannot be read or
// decoded, or that has no pictures.
VideoFacts ProbeVideo(const std::filesystem::path& file);

}  // namespace leapgrid::video
