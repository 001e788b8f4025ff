// HouseAdStore: the house ad network's side of the statistics server. Its
// creatives promote what players made on the level server: one of the most
// liked levels or one of the collections, picked at random for each fill.
// Every fill, no-fill and paid reward is counted per application and day for
// the operator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "services/storage/database.h"

namespace leapgrid::services::stats {

struct HouseAdCreative {
  std::string id;    // "level-<id>" or "collection-<id>"
  std::string kind;  // "level" or "collection"
  int64_t targetId = 0;
  std::string title;
  std::string creator;  // levels only
  int64_t likes = 0;    // levels only
};

struct AdCount {
  std::string appId;
  DateTime day;
  std::string kind;
  std::string event;  // "fill", "nofill" or "reward"
  int64_t count = 0;
};

class HouseAdStore {
 public:
  explicit HouseAdStore(Database& database) : database_(database) {}

  // A creative for one request of `kind` ("rewarded", "banner",
  // "interstitial"); nullopt (counted as no fill) when the level server has
  // nothing to promote.
  std::optional<HouseAdCreative> Fill(const std::string& appId, const std::string& kind, DateTime now);
  // Counts one reward paid for a rewarded creative.
  void CountReward(const std::string& appId, DateTime now);
  // Every count, newest day first.
  std::vector<AdCount> Counts();

 private:
  std::vector<HouseAdCreative> Candidates();
  void Count(const std::string& appId, const std::string& kind, const std::string& event, DateTime now);

  Database& database_;
};

}  // namespace leapgrid::services::stats
