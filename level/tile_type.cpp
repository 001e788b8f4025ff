/*
 * Maps tile kinds to their names and back, and reads and writes them as JSON. The names come from
 * the same list as the enumerators, so an appended kind gets its name without an edit here.
 * Reading a name goes through TileTypeFromName, which in turn compares against TileTypeName.
 */
#include "level/tile_type.h"

#include "level/json_fields.h"

namespace leapgrid {
namespace {

constexpr std::string_view kNames[] = {
#define LEAPGRID_TILE_TYPE_NAME(name, value) #name,
    LEAPGRID_TILE_TYPES(LEAPGRID_TILE_TYPE_NAME)
#undef LEAPGRID_TILE_TYPE_NAME
};

// The name table is indexed by value, which holds while the values run 0, 1, 2...
constexpr bool ValuesAreDense() {
  // Values 0, 1, 3 would fail at i = 2; without this check kNames[3] would be read from a table of
  // three names.
  for (size_t i = 0; i < kTileTypes.size(); ++i) {
    if (static_cast<size_t>(kTileTypes[i]) != i) return false;
  }
  return true;
}
static_assert(ValuesAreDense(), "tile kinds must be numbered 0, 1, 2, ... in declaration order");

template <class BasicJson>
void ReadTileType(const BasicJson& j, TileType& out) {
  if (j.is_string()) {
    const auto& name = j.template get_ref<const typename BasicJson::string_t&>();
    const std::optional<TileType> type = TileTypeFromName(name);
    if (!type) throw JsonFieldError(fmt::format("\"{}\" is not a tile kind", name));
    out = *type;
    return;
  }
  int32_t value = 0;
  json_fields::ReadValue(j, value);
  out = static_cast<TileType>(value);
}

}  // namespace

std::string_view TileTypeName(TileType type) {
  const auto value = static_cast<int32_t>(type);
  // The range check must come before the lookup, since a TileType cast from JSON can hold a number
  // outside the table.
  if (!IsKnownTileType(value)) return {};
  return kNames[value];
}

std::optional<TileType> TileTypeFromName(std::string_view name) {
  // The match is exact, case included: "Cannon_Slow" gives kind 12, "cannon_slow" gives nullopt.
  for (TileType type : kTileTypes) {
    if (TileTypeName(type) == name) return type;
  }
  return std::nullopt;
}

void to_json(nlohmann::json& j, TileType type) { j = static_cast<int32_t>(type); }
void to_json(nlohmann::ordered_json& j, TileType type) { j = static_cast<int32_t>(type); }
void from_json(const nlohmann::json& j, TileType& type) { ReadTileType(j, type); }
void from_json(const nlohmann::ordered_json& j, TileType& type) { ReadTileType(j, type); }

}  // namespace leapgrid
