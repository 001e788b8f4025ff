#include <utility>

#include "platform/video/headless_video_backend.h"
#include "platform/video/video_backend.h"

namespace leapgrid {
namespace {

std::unique_ptr<VideoBackend>& Slot() {
  static std::unique_ptr<VideoBackend> backend = std::make_unique<HeadlessVideoBackend>();
  return backend;
}

}  // namespace

VideoBackend& VideoOutput::Backend() { return *Slot(); }

void VideoOutput::SetBackend(std::unique_ptr<VideoBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_unique<HeadlessVideoBackend>();
}

HeadlessVideoBackend& VideoOutput::UseHeadless() {
  auto headless = std::make_unique<HeadlessVideoBackend>();
  HeadlessVideoBackend& ref = *headless;
  Slot() = std::move(headless);
  return ref;
}

}  // namespace leapgrid
