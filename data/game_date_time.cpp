#include "data/game_date_time.h"

namespace leapgrid {

void to_json(Json& json, const GameDateTime& data) {
  using record_json::Date;
  json = Json{{"lastPlayTime", Date(data.lastPlayTime)},
              {"lastEnterDate", Date(data.lastEnterDate)},
              {"totalPlayTime", data.totalPlayTime},
              {"lastPlayAdsTime", Date(data.lastPlayAdsTime)},
              {"lastUploadTime", Date(data.lastUploadTime)}};
}

void from_json(const Json& json, GameDateTime& data) {
  using record_json::ReadDate;
  record_json::RequireObject(json, "GameDateTime");
  ReadDate(json, "lastPlayTime", data.lastPlayTime);
  ReadDate(json, "lastEnterDate", data.lastEnterDate);
  record_json::Read(json, "totalPlayTime", data.totalPlayTime);
  ReadDate(json, "lastPlayAdsTime", data.lastPlayAdsTime);
  ReadDate(json, "lastUploadTime", data.lastUploadTime);
}

}  // namespace leapgrid
