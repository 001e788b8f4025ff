/*
 * Keeps the one VideoBackend in a shared slot: Get reads it, Set takes ownership of a new one, and
 * Reset puts a headless one there.
 */
#include <utility>

#include "platform/base/backend_slot.h"
#include "platform/video/headless_video_backend.h"
#include "platform/video/video_backend.h"

namespace leapgrid {
namespace {

using Slot = BackendSlot<VideoBackend, HeadlessVideoBackend>;

}  // namespace

VideoBackend& VideoOutput::Backend() { return Slot::Get(); }

void VideoOutput::SetBackend(std::unique_ptr<VideoBackend> backend) { Slot::Set(std::move(backend)); }

HeadlessVideoBackend& VideoOutput::UseHeadless() { return Slot::Reset(); }

}  // namespace leapgrid
