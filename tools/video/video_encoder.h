// Writes a video file with libavformat/libavcodec: H.264 pictures (libx264,
// 4:2:0) and, when asked, AAC stereo sound, in an MP4 container laid out for
// playing while it downloads. The same pictures and sound give the same
// bytes in a fresh process with the same libraries: the encoders run
// single-threaded and bit-exact and no date is written. (A second video made
// in the same process may differ in a few bits: x264 then starts on reused
// memory.)
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace leapgrid {

struct PixelImage;

namespace video {

class VideoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct VideoSettings {
  int width = 360;
  int height = 640;
  int framesPerSecond = 30;
  // x264's constant quality (0 lossless .. 51 worst); 30 keeps a level's
  // flat colours clean at a few hundred kB a minute.
  int quality = 30;
  bool sound = true;
  int sampleRate = 44100;
  int soundBitsPerSecond = 64000;
};

class VideoEncoder {
 public:
  // Opens `file` for writing (replacing it). Throws VideoError.
  VideoEncoder(const std::filesystem::path& file, const VideoSettings& settings);
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // One picture of the settings' size. Throws VideoError.
  void AddPicture(const PixelImage& picture);
  // Interleaved stereo samples, -1..1; ignored without sound. Throws VideoError.
  void AddSound(const std::vector<float>& samples);
  // Flushes both encoders and completes the file. Throws VideoError. A file
  // that was never finished is removed when the encoder goes.
  void Finish();

  int64_t pictures() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace video
}  // namespace leapgrid
