// The tiles and brushes a tilemap draws with.
//
// A tile has an id, a name, optionally an object template (a prefab name) that
// the tilemap places at every cell drawing it, and a ground flag: ground cells
// merge into the tilemap's outline collider. A rule brush draws one of its
// tiles depending on which neighbours hold the same brush (autotiling).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/tilemap/tile_data.h"

namespace leapgrid {

// Neighbour bits of a brush mask. A four-neighbour brush sees only the four
// sides; the corner bits are then always clear.
enum NeighbourBit : uint8_t {
  kNorth = 1 << 0,
  kNorthEast = 1 << 1,
  kEast = 1 << 2,
  kSouthEast = 1 << 3,
  kSouth = 1 << 4,
  kSouthWest = 1 << 5,
  kWest = 1 << 6,
  kNorthWest = 1 << 7,
};
inline constexpr uint8_t kFourNeighbours = kNorth | kEast | kSouth | kWest;
inline constexpr uint8_t kAllNeighbours = 0xFF;

struct TileDefinition {
  std::string name;
  std::string objectTemplate;  // prefab placed at the cell on rebuild; empty for none
  bool ground = false;
};

// Matches when the neighbours it cares about are exactly as required.
struct BrushRule {
  uint8_t neighbours = 0;
  uint8_t care = kAllNeighbours;
  uint16_t tileId = kEmptyTileId;

  bool Matches(uint8_t mask) const { return (mask & care) == (neighbours & care); }
};

struct RuleBrush {
  enum class Neighbourhood { Four, Eight };

  std::string name;
  Neighbourhood neighbourhood = Neighbourhood::Four;
  std::vector<BrushRule> rules;  // the first match wins
  uint16_t defaultTileId = kEmptyTileId;
  // Placed instead of the drawn tile's template when set.
  std::string objectTemplate;

  uint8_t seen() const { return neighbourhood == Neighbourhood::Four ? kFourNeighbours : kAllNeighbours; }
  // The tile to draw for a mask of same-brush neighbours.
  uint16_t Choose(uint8_t mask) const;
};

class TileSet {
 public:
  // Ids: tiles 0 to 65534, brushes 1 to 65535. Adding an id again replaces it.
  void AddTile(uint16_t id, TileDefinition tile);
  void AddBrush(uint16_t id, RuleBrush brush);
  const TileDefinition* FindTile(uint16_t id) const;
  const RuleBrush* FindBrush(uint16_t id) const;

 private:
  std::map<uint16_t, TileDefinition> tiles_;
  std::map<uint16_t, RuleBrush> brushes_;
};

}  // namespace leapgrid
