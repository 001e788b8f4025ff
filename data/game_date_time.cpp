/*
 * Converts the play-time record to and from its JSON object, with matching field names in both
 * directions.
 */
#include "data/game_date_time.h"

namespace leapgrid {

void to_json(Json& json, const GameDateTime& data) {
  json = Json{{"lastPlayTime", (data.lastPlayTime)},
              {"lastEnterDate", (data.lastEnterDate)},
              {"totalPlayTime", data.totalPlayTime},
              {"lastPlayAdsTime", (data.lastPlayAdsTime)},
              {"lastUploadTime", (data.lastUploadTime)}};
}

// RequireObject comes first, so fields are looked up in an object and not in some other JSON
// value. A renamed field would no longer find its stored value.
void from_json(const Json& json, GameDateTime& data) {
  using record_json::Read;
  record_json::RequireObject(json, "GameDateTime");
  Read(json, "lastPlayTime", data.lastPlayTime);
  Read(json, "lastEnterDate", data.lastEnterDate);
  Read(json, "totalPlayTime", data.totalPlayTime);
  Read(json, "lastPlayAdsTime", data.lastPlayAdsTime);
  Read(json, "lastUploadTime", data.lastUploadTime);
}

}  // namespace leapgrid
