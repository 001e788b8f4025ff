// The video stream over FFmpeg's libraries: any container and codec that
// libavformat and libavcodec read.
//
// A worker thread of the stream's own opens the file, decodes a few pictures
// ahead of the one shown (converted to RGBA by libswscale, scaled down when
// the longer side exceeds kLongestSide) and the sound ahead of the device
// (resampled by libswresample to the SoundFormat asked for), and sleeps while
// enough is ready. The main thread and the sound device only take what is
// ready, so neither ever waits for the decoder. Destroying the stream stops
// and joins the worker.
//
// Times count from the file's start. Packets that do not decode are skipped;
// a file that cannot be opened, has no picture stream or yields no picture
// at all fails with a message naming the file.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/video/video_stream.h"

namespace leapgrid {

inline constexpr int kLongestSide = 1280;

std::unique_ptr<VideoStream> OpenFfmpegVideo(const std::filesystem::path& file, SoundFormat sound);

}  // namespace leapgrid
