// One named favourite list, an element of "FavoriteLevels".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/record_json.h"

namespace leapgrid {

struct FavoriteLevel {
  // Chosen by the player.
  std::optional<std::string> title;
  // Server ids in the order added.
  std::vector<int32_t> levelIds;

  bool operator==(const FavoriteLevel&) const = default;
};

LEAPGRID_JSON_FIELDS(FavoriteLevel, "FavoriteLevel", title, levelIds)

}  // namespace leapgrid
