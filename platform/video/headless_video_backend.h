// The video backend of headless runs and tests: decodes nothing and makes no
// sound, but plays every readable file the same way so that players and the
// code above them can be driven frame by frame.
//
// A file that exists and is not empty plays for clipSeconds at frameRate;
// every frame is a small picture in one colour, the file's first three bytes
// as red, green and blue, so a test can tell which file is shown. A missing
// or empty file gives a stream that fails. Opened files and the stream whose
// sound is heard are recorded.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/video/video_backend.h"

namespace leapgrid {

class HeadlessVideoBackend final : public VideoBackend {
 public:
  static constexpr int kPictureSize = 4;

  double clipSeconds = 1.0;
  double frameRate = 10.0;
  // Every file opened, in order.
  std::vector<std::filesystem::path> opened;

  std::unique_ptr<VideoStream> Open(const std::filesystem::path& file) override;
  void SetSound(VideoStream* stream, float volume) override {
    sound_ = stream;
    volume_ = volume;
  }
  // The stream heard now, or null, and its volume.
  const VideoStream* sound() const { return sound_; }
  float volume() const { return volume_; }

 private:
  VideoStream* sound_ = nullptr;
  float volume_ = 1.0f;
};

}  // namespace leapgrid
