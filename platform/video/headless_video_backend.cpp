/*
 * Plays a clip without decoding, by working everything out from the time it is asked about.
 * Opening reads up to three bytes for the colour and fixes the frame count. After that the only
 * state that moves is the number of the last frame taken, which decides whether a frame is new and
 * whether the clip can end.
 */
#include "platform/video/headless_video_backend.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include "platform/render/pixel_image.h"

namespace leapgrid {
namespace {

class HeadlessVideoStream final : public VideoStream {
 public:
  HeadlessVideoStream(const std::filesystem::path& file, double seconds, double frameRate) {
    std::ifstream in(file, std::ios::binary);
    char head[3] = {0, 0, 0};
    in.read(head, 3);
    // A file of one or two bytes also sets the fail bit, so only a count of zero is a failure;
    // bytes not read stay 0.
    if (!in && in.gcount() == 0) {
      error_ = "cannot read video " + file.string();
      return;
    }
    for (int i = 0; i < 3; ++i) colour_[i] = static_cast<uint8_t>(head[i]);
    format_.width = HeadlessVideoBackend::kPictureSize;
    format_.height = HeadlessVideoBackend::kPictureSize;
    format_.frameRate = frameRate;
    format_.duration = seconds;
    // 1.05 s at 10 a second gives 11 frames. The 1e-9 keeps a rounding error just above a whole
    // number from adding one.
    frames_ = std::max(1, static_cast<int>(std::ceil(seconds * frameRate - 1e-9)));
  }

  State state() const override { return error_.empty() ? State::Ready : State::Failed; }
  std::string error() const override { return error_; }
  VideoFormat format() const override { return format_; }

  bool TakeFrame(double time, PixelImage& picture) override {
    if (!error_.empty() || time < 0.0) return false;
    // 0.55 s at 10 a second gives frame 5, whatever was taken before, so late callers skip frames.
    // Times past the end stay on the last frame.
    const int due = std::min(frames_ - 1, static_cast<int>(std::floor(time * format_.frameRate + 1e-9)));
    if (due <= taken_) return false;
    taken_ = due;
    if (picture.width != format_.width || picture.height != format_.height) {
      picture = PixelImage(format_.width, format_.height);
    }
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
      picture.rgba[i] = colour_[0];
      picture.rgba[i + 1] = colour_[1];
      picture.rgba[i + 2] = colour_[2];
      picture.rgba[i + 3] = 255;
    }
    ++picture.revision;
    return true;
  }

  bool Ended(double time) const override {
    // Time alone is not enough: the last frame must have been taken. Ten frames at 10 a second end
    // at 1.0 s.
    return error_.empty() && taken_ == frames_ - 1 && time >= static_cast<double>(frames_) / format_.frameRate - 1e-9;
  }

  void ReadSound(int16_t* samples, size_t count) override { std::fill(samples, samples + count, int16_t{0}); }

 private:
  std::string error_;
  VideoFormat format_;
  uint8_t colour_[3] = {0, 0, 0};
  int frames_ = 0;
  // Starts at -1 so that frame 0 counts as new.
  int taken_ = -1;
};

}  // namespace

std::unique_ptr<VideoStream> HeadlessVideoBackend::Open(const std::filesystem::path& file) {
  opened.push_back(file);
  return std::make_unique<HeadlessVideoStream>(file, clipSeconds, frameRate);
}

}  // namespace leapgrid
