/*
 * Converts ApplicationData to and from a JSON object whose keys are spelled exactly like the
 * members. The nested mail settings, the list and the per-type maps go through the conversions of
 * their own types.
 */
#include "data/application_data.h"

namespace leapgrid {

// Assigning a new object drops whatever json held before. Keys such as "appVerson" are part of the
// stored form: respelling one here or in from_json alone would keep its value from being found
// again.
void to_json(Json& json, const ApplicationData& data) {
  json = Json{{"appVerson", data.appVerson},
              {"channel", data.channel},
              {"newsTip", data.newsTip},
              {"isBlockRewardAds", data.isBlockRewardAds},
              {"isBlockBannerAds", data.isBlockBannerAds},
              {"adsVoucherCount", data.adsVoucherCount},
              {"adsCountDown", data.adsCountDown},
              {"todayAdsCountDown", data.todayAdsCountDown},
              {"adsPlayCount", data.adsPlayCount},
              {"todayAdsPlayCount", data.todayAdsPlayCount},
              {"skipAdsCount", data.skipAdsCount},
              {"todaySkipAdsCount", data.todaySkipAdsCount},
              {"adsPlayCountDic", data.adsPlayCountDic},
              {"todayAdsPlayCountDic", data.todayAdsPlayCountDic},
              {"adsSkipFlag", data.adsSkipFlag},
              {"emailData", data.emailData},
              {"changePlayerName", data.changePlayerName}};
}

// Fills an existing record member by member, each read by its own key, so the order of the entries
// in the JSON does not matter.
void from_json(const Json& json, ApplicationData& data) {
  using record_json::Read;
  // Comes before the reads so that the shape of the value is checked before any member is touched;
  // the name passed along identifies the record.
  record_json::RequireObject(json, "ApplicationData");
  Read(json, "appVerson", data.appVerson);
  Read(json, "channel", data.channel);
  Read(json, "newsTip", data.newsTip);
  Read(json, "isBlockRewardAds", data.isBlockRewardAds);
  Read(json, "isBlockBannerAds", data.isBlockBannerAds);
  Read(json, "adsVoucherCount", data.adsVoucherCount);
  Read(json, "adsCountDown", data.adsCountDown);
  Read(json, "todayAdsCountDown", data.todayAdsCountDown);
  Read(json, "adsPlayCount", data.adsPlayCount);
  Read(json, "todayAdsPlayCount", data.todayAdsPlayCount);
  Read(json, "skipAdsCount", data.skipAdsCount);
  Read(json, "todaySkipAdsCount", data.todaySkipAdsCount);
  Read(json, "adsPlayCountDic", data.adsPlayCountDic);
  Read(json, "todayAdsPlayCountDic", data.todayAdsPlayCountDic);
  Read(json, "adsSkipFlag", data.adsSkipFlag);
  Read(json, "emailData", data.emailData);
  Read(json, "changePlayerName", data.changePlayerName);
}

}  // namespace leapgrid
