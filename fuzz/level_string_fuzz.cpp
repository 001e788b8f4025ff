// Level strings as a paste or a server answer brings them: unpack within the
// level bound, read the grid, and check that writing and reading the grid
// again gives the same grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "level/compress_string.h"
#include "level/grid_text.h"
#include "level/level_format_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace leapgrid;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const TileGrid grid = ReadGridText(CompressString::GetDatasetByString(text, UnpackLimit::kLevelGrid));
    const std::string written = WriteGridText(grid);
    if (ReadGridText(written) != grid) std::abort();
    const std::string packed = CompressString::GetStringByDataset(written);
    if (CompressString::GetDatasetByString(packed, written.size()) != written) std::abort();
  } catch (const LevelFormatError&) {
  }
  return 0;
}
