// Tile kinds and level sources.
//
// The TileType numbers are part of the level string, so they never change; a
// new kind is appended at the end of the list. The highest known kind is taken
// from the list itself (kMaxTileType), so appending a kind raises it and no
// reader keeps its own copy of the number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <iterator>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace leapgrid {

// X(name, value), in rising order.
#define LEAPGRID_TILE_TYPES(X) \
  X(None, 0)                   \
  X(Ground, 1)                 \
  X(BirthPoint, 2)             \
  X(WinPoint, 3)               \
  X(Spike, 4)                  \
  X(MoveSpike, 5)              \
  X(OneTimeGround, 6)          \
  X(StopGround, 7)             \
  X(Cannon, 8)                 \
  X(Coin, 9)                   \
  X(Key, 10)                   \
  X(Portal, 11)                \
  X(Cannon_Slow, 12)           \
  X(Ghost, 13)                 \
  X(Ghost_Fast, 14)            \
  X(Saw, 15)                   \
  X(MiniSpike, 16)             \
  X(FlipGravity, 17)

namespace tile_type_detail {
inline constexpr int32_t kValues[] = {
#define LEAPGRID_TILE_TYPE_VALUE(name, value) value,
    LEAPGRID_TILE_TYPES(LEAPGRID_TILE_TYPE_VALUE)
#undef LEAPGRID_TILE_TYPE_VALUE
};
}  // namespace tile_type_detail

enum class TileType : int32_t {
#define LEAPGRID_TILE_TYPE_ENUMERATOR(name, value) name = value,
  LEAPGRID_TILE_TYPES(LEAPGRID_TILE_TYPE_ENUMERATOR)
#undef LEAPGRID_TILE_TYPE_ENUMERATOR
  // Another name for the last kind in the list (what GetEnumMax reads).
  kLast = tile_type_detail::kValues[std::size(tile_type_detail::kValues) - 1],
};

// Every kind, in declaration order.
inline constexpr auto kTileTypes = std::to_array<TileType>({
#define LEAPGRID_TILE_TYPE_ITEM(name, value) TileType::name,
    LEAPGRID_TILE_TYPES(LEAPGRID_TILE_TYPE_ITEM)
#undef LEAPGRID_TILE_TYPE_ITEM
});

// The last declared kind: a grid holding a higher kind comes from a newer game.
inline constexpr TileType kMaxTileType = TileType::kLast;
static_assert(kMaxTileType == kTileTypes.back());
inline constexpr int32_t kMaxTileTypeValue = static_cast<int32_t>(kMaxTileType);

// True for the values of declared kinds.
constexpr bool IsKnownTileType(int32_t value) { return value >= 0 && value <= kMaxTileTypeValue; }

// The enumerator's name ("Cannon_Slow"); empty for a value that is not a kind.
std::string_view TileTypeName(TileType type);
std::optional<TileType> TileTypeFromName(std::string_view name);

// JSON: the kind's number; reading also takes the enumerator's name. An
// unknown name is a JsonFieldError.
void to_json(nlohmann::json& j, TileType type);
void to_json(nlohmann::ordered_json& j, TileType type);
void from_json(const nlohmann::json& j, TileType& type);
void from_json(const nlohmann::ordered_json& j, TileType& type);

// Where the level being played came from.
enum class LevelType : int32_t {
  Default = 0,     // the built-in levels, by index
  Net = 1,         // the current list of random server levels, by index
  Creator = 2,     // the player's own levels, by index
  Rank = 3,        // the current server ranking list, by index
  Find = 4,        // one level found by id
  Favorite = 5,    // one level chosen from a favourite list
  Collection = 6,  // one level chosen from a collection
  kLast = Collection,
};

}  // namespace leapgrid
