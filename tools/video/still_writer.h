// Writes pictures as PNG files (libavcodec's PNG encoder), for looking at a
// video's content without a player.
#pragma once

#include <filesystem>

namespace leapgrid {

struct PixelImage;

namespace video {

// Throws VideoError when the picture cannot be encoded or the file written.
void WriteStill(const PixelImage& picture, const std::filesystem::path& file);

}  // namespace video
}  // namespace leapgrid
