/*
 * Converts the adjustable game settings to and from one flat JSON object. Writing builds the whole
 * object anew, and reading fills an existing record field by field, so the two lists of names have
 * to be kept in step by hand.
 */
#include "data/override_game_data.h"

namespace leapgrid {

// A new setting needs a line here and one in from_json; with just one of them it is either stored
// and never read, or looked for and never found.
void to_json(Json& json, const OverrideGameData& data) {
  // The assignment replaces whatever json held before, so no earlier members are left in it.
  json = Json{{"serverUrl", data.serverUrl},
              {"coinAddHealth", data.coinAddHealth},
              {"origHealth", data.origHealth},
              {"adsAddHealth", data.adsAddHealth},
              {"protectLevelCount", data.protectLevelCount},
              {"protectRecordLevelCount", data.protectRecordLevelCount},
              {"gameEndLikeTime", data.gameEndLikeTime},
              {"adsMaxTryCount", data.adsMaxTryCount},
              {"isShowBanner", data.isShowBanner},
              {"isShowRewardAds", data.isShowRewardAds},
              {"isEasyReward", data.isEasyReward},
              {"isAdsSkipFlag", data.isAdsSkipFlag},
              {"maxAdsSkipFlag", data.maxAdsSkipFlag},
              {"isShowDislikeCount", data.isShowDislikeCount},
              {"maxAdsCountPerDay", data.maxAdsCountPerDay},
              {"uploadDataTime", data.uploadDataTime},
              {"isShowAddPasswordTip", data.isShowAddPasswordTip},
              {"maxDefultCreatLevelCount", data.maxDefultCreatLevelCount}};
}

void from_json(const Json& json, OverrideGameData& data) {
  using record_json::Read;
  // Checked before any field is read, so data is still untouched when the value is refused.
  record_json::RequireObject(json, "OverrideGameData");
  Read(json, "serverUrl", data.serverUrl);
  Read(json, "coinAddHealth", data.coinAddHealth);
  Read(json, "origHealth", data.origHealth);
  Read(json, "adsAddHealth", data.adsAddHealth);
  Read(json, "protectLevelCount", data.protectLevelCount);
  Read(json, "protectRecordLevelCount", data.protectRecordLevelCount);
  Read(json, "gameEndLikeTime", data.gameEndLikeTime);
  Read(json, "adsMaxTryCount", data.adsMaxTryCount);
  Read(json, "isShowBanner", data.isShowBanner);
  Read(json, "isShowRewardAds", data.isShowRewardAds);
  Read(json, "isEasyReward", data.isEasyReward);
  Read(json, "isAdsSkipFlag", data.isAdsSkipFlag);
  Read(json, "maxAdsSkipFlag", data.maxAdsSkipFlag);
  Read(json, "isShowDislikeCount", data.isShowDislikeCount);
  Read(json, "maxAdsCountPerDay", data.maxAdsCountPerDay);
  Read(json, "uploadDataTime", data.uploadDataTime);
  Read(json, "isShowAddPasswordTip", data.isShowAddPasswordTip);
  // The spelling is part of the stored format: correcting it here would miss the value in existing
  // saves.
  Read(json, "maxDefultCreatLevelCount", data.maxDefultCreatLevelCount);
}

}  // namespace leapgrid
