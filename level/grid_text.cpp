#include "level/grid_text.h"

#include <fmt/format.h>

#include <vector>

#include "level/int_text.h"
#include "level/level_format_error.h"

namespace leapgrid {
namespace {

// The pieces of `text` between `separator`s, empty ones skipped, one at a time.
class Pieces {
 public:
  Pieces(std::string_view text, char separator) : rest_(text), separator_(separator) {}

  // The next non-empty piece, or false at the end.
  bool Next(std::string_view& piece) {
    while (!rest_.empty()) {
      const size_t end = rest_.find(separator_);
      piece = rest_.substr(0, end);
      rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
      if (!piece.empty()) return true;
    }
    return false;
  }

 private:
  std::string_view rest_;
  char separator_;
};

// The entries the game writes: an optional minus and at most nine digits.
// Anything else (blanks, a plus, longer numbers, junk) is left to ParseInt32.
bool ParsePlainCode(std::string_view entry, int32_t& code) {
  const bool negative = entry.front() == '-';
  size_t i = negative ? 1 : 0;
  if (i == entry.size() || entry.size() - i > 9) return false;
  int32_t value = 0;
  for (; i < entry.size(); ++i) {
    const auto digit = static_cast<unsigned>(entry[i] - '0');
    if (digit > 9) return false;
    value = value * 10 + static_cast<int32_t>(digit);
  }
  code = negative ? -value : value;
  return true;
}

size_t CountPieces(std::string_view text, char separator) {
  Pieces pieces(text, separator);
  size_t count = 0;
  for (std::string_view piece; pieces.Next(piece);) ++count;
  return count;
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
  Pieces lines(text, '\n');
  std::string_view line;
  if (!lines.Next(line)) return TileGrid();
  const auto width = static_cast<int32_t>(CountPieces(line, ','));
  // The codes are gathered row by row before the grid is made: a wide first
  // line over many short ones must fail on its second line, not allocate
  // width x height cells first.
  std::vector<int32_t> codes;
  codes.reserve(static_cast<size_t>(width) * 16);
  int32_t height = 0;
  do {
    const int32_t y = height++;
    // A short line is reported as short even where an entry before its end
    // is also bad.
    auto shortLine = [&] {
      const size_t count = CountPieces(line, ',');
      return LevelFormatError(fmt::format("grid text line {} has {} {}, fewer than the {} of line 0", y, count,
                                          count == 1 ? "entry" : "entries", width));
    };
    Pieces entries(line, ',');
    std::string_view entry;
    for (int32_t x = 0; x < width; ++x) {
      if (!entries.Next(entry)) throw shortLine();
      int32_t plain = 0;
      if (ParsePlainCode(entry, plain)) {
        codes.push_back(plain);
        continue;
      }
      const std::optional<int32_t> code = ParseInt32(entry);
      if (!code) {
        if (CountPieces(line, ',') < static_cast<size_t>(width)) throw shortLine();
        std::string why;
        ParseInt32(entry, &why);
        throw LevelFormatError(fmt::format("grid text line {} entry {}: {} {}", y, x, QuoteForMessage(entry), why));
      }
      codes.push_back(*code);
    }
  } while (lines.Next(line));
  TileGrid grid(width, height);
  size_t next = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) grid(x, y) = codes[next++];
  }
  return grid;
}

}  // namespace leapgrid
