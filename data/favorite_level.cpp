/*
 * Maps a favourite list to and from JSON; the title may be absent, so it is written through its
 * own helper.
 */
#include "data/favorite_level.h"

namespace leapgrid {

void to_json(Json& json, const FavoriteLevel& data) {
  json = Json{{"title", record_json::Text(data.title)}, {"levelIds", data.levelIds}};
}

void from_json(const Json& json, FavoriteLevel& data) {
  record_json::RequireObject(json, "FavoriteLevel");
  record_json::Read(json, "title", data.title);
  record_json::Read(json, "levelIds", data.levelIds);
}

}  // namespace leapgrid
