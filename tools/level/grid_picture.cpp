/*
 * Draws a grid as text, one glyph per cell, and names the glyphs in a legend. Both come from the
 * table kGlyphs, so a changed glyph and its legend text are edited in one row. CellGlyph splits a
 * code into kind and quarter turns and uses them as indices into that table, which is why the
 * order of the rows matters; DrawGrid calls it for each cell.
 */
#include "tools/level/grid_picture.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "level/map_tile_data.h"

namespace leapgrid::level_tool {
namespace {

// Glyphs for no turn and one, two and three quarter turns (counted
// counter-clockwise, as angles are). Kinds whose turn points somewhere use
// arrows showing where the tile's top points; the birth point shows the way the
// character will face; every other kind turns lower case when turned.
struct KindGlyphs {
  // Read by CoversEveryKind to pin the row to its kind; the lookup itself goes by position.
  TileType type;
  // Strings instead of chars, because the arrows take several bytes in UTF-8.
  std::array<std::string_view, 4> glyphs;
  std::string_view legend;
};

constexpr KindGlyphs kGlyphs[] = {
    {TileType::None, {"N", "n", "n", "n"}, "N no kind"},
    {TileType::Ground, {"#", "%", "%", "%"}, "# ground (% turned)"},
    {TileType::BirthPoint, {">", "<", "<", "<"}, "> start facing right (< turned: facing left)"},
    {TileType::WinPoint, {"W", "w", "w", "w"}, "W exit"},
    {TileType::Spike, {"▲", "◀", "▼", "▶"}, "▲◀▼▶ spike"},
    {TileType::MoveSpike, {"⇑", "⇐", "⇓", "⇒"}, "⇑⇐⇓⇒ moving spike"},
    {TileType::OneTimeGround, {"O", "o", "o", "o"}, "O one-time ground"},
    {TileType::StopGround, {"H", "h", "h", "h"}, "H stop ground"},
    {TileType::Cannon, {"↑", "←", "↓", "→"}, "↑←↓→ cannon"},
    {TileType::Coin, {"C", "c", "c", "c"}, "C coin"},
    {TileType::Key, {"K", "k", "k", "k"}, "K key"},
    {TileType::Portal, {"P", "p", "p", "p"}, "P portal"},
    {TileType::Cannon_Slow, {"⇡", "⇠", "⇣", "⇢"}, "⇡⇠⇣⇢ slow cannon"},
    {TileType::Ghost, {"G", "g", "g", "g"}, "G ghost"},
    {TileType::Ghost_Fast, {"F", "f", "f", "f"}, "F fast ghost"},
    {TileType::Saw, {"X", "x", "x", "x"}, "X saw"},
    {TileType::MiniSpike, {"△", "◁", "▽", "▷"}, "△◁▽▷ mini spike"},
    {TileType::FlipGravity, {"V", "v", "v", "v"}, "V gravity flipper (v turned: restores gravity)"},
};

// Compares the sizes first, so the loop cannot run past the end of a shorter table.
constexpr bool CoversEveryKind() {
  if (std::size(kGlyphs) != kTileTypes.size()) return false;
  for (size_t i = 0; i < kTileTypes.size(); ++i) {
    if (kGlyphs[i].type != kTileTypes[i]) return false;
  }
  return true;
}
static_assert(CoversEveryKind(), "every tile kind needs its glyphs, in declaration order");

// One digit keeps each column one character wide: column 10 is 'a', and column 16 starts again at
// '0'.
char ColumnDigit(int32_t x) { return "0123456789abcdef"[x % 16]; }

}  // namespace

std::string CellGlyph(int32_t code) {
  // Must come before the test for negative codes, as the empty cell is -1 and would become "?".
  if (code == kEmptyCell) return ".";
  MapTileData cell;
  cell.FromSimpleData(code);
  const auto kind = static_cast<int32_t>(cell.tileType);
  // Guards both indices below. Code 12 is kind 1 with two turns and gives "%"; code 14 would need
  // a fifth glyph and gives "?".
  if (code < 0 || !IsKnownTileType(kind) || cell.angle90 > 3) return "?";
  return std::string(kGlyphs[kind].glyphs[cell.angle90]);
}

std::string DrawGrid(const TileGrid& grid) {
  std::string out;
  if (grid.Empty()) return fmt::format("(empty grid, {} x {})\n", grid.Width(), grid.Height());
  // Rows count from 0, so ten rows end at 9 and need one digit, while eleven end at 10.
  const int labelWidth = grid.Height() > 10 ? 2 : 1;
  for (int32_t y = grid.Height() - 1; y >= 0; --y) {
    out += fmt::format("{:>{}}", y, labelWidth);
    for (int32_t x = 0; x < grid.Width(); ++x) {
      out += ' ';
      out += CellGlyph(grid(x, y));
    }
    out += '\n';
  }
  // Stands in for the row label, so each digit falls under its column.
  out += std::string(static_cast<size_t>(labelWidth), ' ');
  for (int32_t x = 0; x < grid.Width(); ++x) {
    out += ' ';
    out += ColumnDigit(x);
  }
  out += '\n';
  return out;
}

std::string Legend() {
  std::string out = "legend: . empty";
  for (const KindGlyphs& k : kGlyphs) {
    out += "  ";
    out += k.legend;
  }
  // The empty cell and the unknown code have no row in the table, so their glyphs are named by
  // hand here and at the start.
  out += "  lower case: turned  ? unknown kind or turn";
  return out;
}

}  // namespace leapgrid::level_tool
