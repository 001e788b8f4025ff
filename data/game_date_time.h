// Time stamps and total play time, stored under "GameDateTime". Date-times are
// local; MinValue means "never".
#pragma once

#include "data/record_json.h"
#include "platform/base/date_time.h"

namespace leapgrid {

struct GameDateTime {
  // Local time of the last flush of the save store.
  DateTime lastPlayTime;
  // Local date (midnight) of the last day the main scene started.
  DateTime lastEnterDate;
  // Seconds of real time the app has run, summed at each flush.
  float totalPlayTime = 0.0f;
  DateTime lastPlayAdsTime;
  DateTime lastUploadTime;

  bool operator==(const GameDateTime&) const = default;
};

LEAPGRID_JSON_FIELDS(GameDateTime, "GameDateTime", lastPlayTime, lastEnterDate, totalPlayTime, lastPlayAdsTime,
                     lastUploadTime)

}  // namespace leapgrid
