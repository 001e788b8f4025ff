/*
 * Lays the chosen sprites out on a checkered grid, keeping the turns of one sprite side by side in
 * one row. The work takes two passes over the same item list: the first counts cells to size the
 * sheet, the second draws. Both apply the same wrap rule and must stay in step, or pictures would
 * land outside the sheet.
 */
#include "tools/art/contact_sheet.h"

#include "tools/art/sprite_check.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace leapgrid::art {
namespace {

constexpr int kMostColumns = 16;
// The game's night sky, so pictures are judged where they will be seen.
constexpr SDL_Color kBackground{27, 33, 64, 255};
constexpr SDL_Color kBackgroundAlt{33, 40, 76, 255};

// Ground never turns; every other tile may be turned by its cell.
bool Turns(const SpriteEntry& entry) {
  // rfind with position 0 is a test for a prefix.
  return entry.file.rfind("tiles/", 0) == 0 && entry.file.rfind("tiles/ground/", 0) != 0;
}

// One sprite to draw and the number of neighbouring cells it takes.
struct Item {
  std::string name;
  int turns = 1;
};

}  // namespace

ContactSheet MakeContactSheet(const SpriteManifest& manifest, int cellPixels, const std::string& folder) {
  // A file shared by several names is drawn once, under its first name.
  std::vector<Item> items;
  std::set<std::string> files;
  for (const auto& [name, entry] : manifest.sprites) {
    // An empty folder is a prefix of every path, so it selects all files. The folder is tested
    // first, so files outside it never enter the set.
    if (entry.file.rfind(folder, 0) != 0 || !files.insert(entry.file).second) continue;
    items.push_back({name, Turns(entry) ? 4 : 1});
  }
  int wanted = 0;
  for (const Item& item : items) wanted += item.turns;
  // The lower bound of 4 guarantees that a tile with four turns fits in one row.
  const int kColumns = std::clamp(wanted, 4, kMostColumns);
  int cells = 0;
  for (const Item& item : items) {
    // Skips to the next row when the item would be split: with 16 columns, 14 cells used and 4
    // turns, two cells stay empty and the item starts at cell 16.
    if (cells % kColumns + item.turns > kColumns) cells += kColumns - cells % kColumns;
    cells += item.turns;
  }
  // Rounds up, so 18 cells in 16 columns make 2 rows.
  const int rows = (cells + kColumns - 1) / kColumns;
  SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, kColumns * cellPixels, rows * cellPixels, 32, SDL_PIXELFORMAT_RGBA32));
  if (!sheet) throw RasterError(std::string("cannot make the sheet: ") + SDL_GetError());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const SDL_Color colour = (r + c) % 2 == 0 ? kBackground : kBackgroundAlt;
      SDL_Rect cell{c * cellPixels, r * cellPixels, cellPixels, cellPixels};
      SDL_FillRect(sheet.get(), &cell, SDL_MapRGBA(sheet->format, colour.r, colour.g, colour.b, colour.a));
    }
  }

  ContactSheet out;
  int cell = 0;
  // Leaves 4 pixels free on each side, so cellPixels has to be above 8.
  const int inner = cellPixels - 8;
  const auto innerF = static_cast<float>(inner);
  for (const Item& item : items) {
    if (cell % kColumns + item.turns > kColumns) cell += kColumns - cell % kColumns;
    const SpriteEntry& entry = manifest.Get(item.name);
    const std::filesystem::path file = manifest.FileOf(item.name);
    // World pictures at one cell = `inner` pixels; a bigger picture is shrunk
    // to fit, keeping its aspect. UI pictures keep their own aspect.
    int w = inner;
    int h = inner;
    if (!IsUiSprite(entry)) {
      // The longer side fills the space: at 64-pixel cells a 1 by 2 entry becomes 28 by 56.
      const float longest = std::max(entry.size[0], entry.size[1]);
      w = static_cast<int>(std::lround(innerF * entry.size[0] / longest));
      h = static_cast<int>(std::lround(innerF * entry.size[1] / longest));
    } else {
      SurfacePtr natural = RasteriseSvg(file, 0, 0);
      const float longest = static_cast<float>(std::max(natural->w, natural->h));
      // The lower bound keeps a very thin picture visible: 400 by 2 in 56 pixels would round to a
      // height of 0.
      w = std::max(1, static_cast<int>(std::lround(innerF * static_cast<float>(natural->w) / longest)));
      h = std::max(1, static_cast<int>(std::lround(innerF * static_cast<float>(natural->h) / longest)));
    }
    SurfacePtr picture = RasteriseSvg(file, w, h);
    for (int turn = 0; turn < item.turns; ++turn) {
      SurfacePtr turned = RotateQuarterTurns(*picture, turn);
      // Centred by the turned size, since a quarter turn swaps width and height.
      SDL_Rect at{(cell % kColumns) * cellPixels + (cellPixels - turned->w) / 2,
                  (cell / kColumns) * cellPixels + (cellPixels - turned->h) / 2, turned->w, turned->h};
      SDL_SetSurfaceBlendMode(turned.get(), SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(turned.get(), nullptr, sheet.get(), &at);
      ++cell;
    }
    // Added once per item, not per turn, so an index in this list is not a cell number.
    out.order.push_back(item.name);
  }
  out.picture = std::move(sheet);
  return out;
}

}  // namespace leapgrid::art
