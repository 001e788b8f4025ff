// Tuning values the backend's remote settings may replace as a whole, stored
// under "OverrideGameData". The stored copy is used until new remote values
// arrive, also without a connection.
#pragma once

#include <cstdint>
#include <string>

#include "build_settings.h"
#include "data/record_json.h"

namespace leapgrid {

struct OverrideGameData {
  // Base of every level-server request.
  std::string serverUrl = build::kLevelServerUrl;
  // Lives bought by the shop's lives item.
  int32_t coinAddHealth = 30;
  // Daily lives level: at the first start on a new day lives below it are raised to it.
  int32_t origHealth = 50;
  // Lives granted for an ad when the lives are used up.
  int32_t adsAddHealth = 50;
  // A death in a built-in level below this index costs no life.
  int32_t protectLevelCount = 5;
  // Replays of built-in levels below this index are open without an ad.
  int32_t protectRecordLevelCount = 10;
  // Seconds of the like prompt's count-down.
  int32_t gameEndLikeTime = 4;
  int32_t adsMaxTryCount = 3;
  bool isShowBanner = false;
  bool isShowRewardAds = true;
  bool isEasyReward = true;
  bool isAdsSkipFlag = true;
  int32_t maxAdsSkipFlag = 4;
  bool isShowDislikeCount = false;
  int32_t maxAdsCountPerDay = 30;
  // Seconds between automatic cloud uploads.
  int32_t uploadDataTime = 180;
  bool isShowAddPasswordTip = false;
  int32_t maxDefultCreatLevelCount = 10;

  bool operator==(const OverrideGameData&) const = default;
};

LEAPGRID_JSON_FIELDS(OverrideGameData, "OverrideGameData", serverUrl, coinAddHealth, origHealth, adsAddHealth,
                     protectLevelCount, protectRecordLevelCount, gameEndLikeTime, adsMaxTryCount, isShowBanner,
                     isShowRewardAds, isEasyReward, isAdsSkipFlag, maxAdsSkipFlag, isShowDislikeCount,
                     maxAdsCountPerDay, uploadDataTime, isShowAddPasswordTip, maxDefultCreatLevelCount)

}  // namespace leapgrid
