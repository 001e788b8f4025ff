// App and ad bookkeeping with the mail settings, stored under "AppData".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/email_data.h"
#include "data/record_json.h"

namespace leapgrid {

struct ApplicationData {
  // The app's version string at the last start.
  std::string appVerson = "0";
  // Distribution channel the build was made for.
  std::string channel;
  // News entries already shown.
  std::vector<std::string> newsTip;
  bool isBlockRewardAds = false;
  bool isBlockBannerAds = false;
  // While above 0 a rewarded ad is skipped with its reward granted.
  int32_t adsVoucherCount = 0;
  int32_t adsCountDown = 0;
  int32_t todayAdsCountDown = 0;
  int32_t adsPlayCount = 0;
  int32_t todayAdsPlayCount = 0;
  int32_t skipAdsCount = 0;
  int32_t todaySkipAdsCount = 0;
  // Rewarded ads per ad type (the reason a caller gives for the ad).
  std::map<std::string, int32_t> adsPlayCountDic;
  std::map<std::string, int32_t> todayAdsPlayCountDic;
  // Rewarded ads since the last lucky skip.
  int32_t adsSkipFlag = 0;
  EmailData emailData;
  // 1 once the player's name has been sent to the level server.
  int32_t changePlayerName = 0;
  // Redeem codes this save has been granted (each one once).
  std::vector<std::string> usedPromocodes;

  bool operator==(const ApplicationData&) const = default;
};

LEAPGRID_JSON_FIELDS(ApplicationData, "ApplicationData", appVerson, channel, newsTip, isBlockRewardAds,
                     isBlockBannerAds, adsVoucherCount, adsCountDown, todayAdsCountDown, adsPlayCount,
                     todayAdsPlayCount, skipAdsCount, todaySkipAdsCount, adsPlayCountDic, todayAdsPlayCountDic,
                     adsSkipFlag, emailData, changePlayerName, usedPromocodes)

}  // namespace leapgrid
