// AnalyticsManager: the game's adapter around the analytics service. The one
// event the game sends is "Ads", once per rewarded placement that paid out
// through the normal path, with the placement name as its value.
#pragma once

#include <string>

#include "platform/core/single_instance.h"

namespace leapgrid {

class AnalyticsSink;

class AnalyticsManager : public SingleInstance<AnalyticsManager> {
 public:
  // The analytics application key (a build setting; never logged).
  static std::string appkey;
  bool hasInit = false;
  // Where events go; none sends nothing.
  AnalyticsSink* sink = nullptr;

  void PlayAds(const std::string& id);

 protected:
  void Start() override;
};

}  // namespace leapgrid
