#include "level/grid_text.h"

#include <fmt/format.h>

#include <vector>

#include "level/int_text.h"
#include "level/level_format_error.h"

namespace leapgrid {
namespace {

// Splits at `separator`, dropping empty pieces.
std::vector<std::string_view> SplitNonEmpty(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace

std::string WriteGridText(const TileGrid& grid) {
  std::string text;
  text.reserve(static_cast<size_t>(grid.Width()) * grid.Height() * 3 + grid.Height());
  for (int32_t y = 0; y < grid.Height(); ++y) {
    if (y > 0) text += '\n';
    for (int32_t x = 0; x < grid.Width(); ++x) {
      fmt::format_to(std::back_inserter(text), "{},", grid(x, y));
    }
  }
  return text;
}

TileGrid ReadGridText(std::string_view text) {
  const std::vector<std::string_view> lines = SplitNonEmpty(text, '\n');
  if (lines.empty()) return TileGrid();
  const auto width = static_cast<int32_t>(SplitNonEmpty(lines[0], ',').size());
  const auto height = static_cast<int32_t>(lines.size());
  // The codes are gathered row by row before the grid is made: a wide first
  // line over many short ones must fail on its second line, not allocate
  // width x height cells first.
  std::vector<int32_t> codes;
  for (int32_t y = 0; y < height; ++y) {
    const std::vector<std::string_view> entries = SplitNonEmpty(lines[y], ',');
    if (static_cast<int32_t>(entries.size()) < width) {
      throw LevelFormatError(fmt::format("grid text line {} has {} {}, fewer than the {} of line 0", y,
                                         entries.size(), entries.size() == 1 ? "entry" : "entries", width));
    }
    for (int32_t x = 0; x < width; ++x) {
      std::string why;
      const std::optional<int32_t> code = ParseInt32(entries[x], &why);
      if (!code) {
        throw LevelFormatError(
            fmt::format("grid text line {} entry {}: {} {}", y, x, QuoteForMessage(entries[x]), why));
      }
      codes.push_back(*code);
    }
  }
  TileGrid grid(width, height);
  size_t next = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) grid(x, y) = codes[next++];
  }
  return grid;
}

}  // namespace leapgrid
