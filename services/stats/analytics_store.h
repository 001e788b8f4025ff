// AnalyticsStore: the analytics sink's side of the statistics server. An
// installation numbers its events 1, 2, 3...; a batch sent again after a
// lost answer stores nothing twice, so every event is kept exactly once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "services/storage/database.h"

namespace leapgrid::services::stats {

struct AnalyticsEvent {
  int64_t seq = 0;
  std::string event;
  std::string value;
  DateTime time;  // when the game recorded it (UTC)
};

struct AnalyticsCount {
  DateTime day;
  std::string event;
  std::string value;
  int64_t count = 0;
};

class AnalyticsStore {
 public:
  explicit AnalyticsStore(Database& database) : database_(database) {}

  // Stores the events not stored yet; returns how many were new.
  int64_t Add(const std::string& appId, const std::string& installation, const std::vector<AnalyticsEvent>& events,
              DateTime now);
  // Events per day (of their time), event and value; newest day first.
  std::vector<AnalyticsCount> Counts();

 private:
  Database& database_;
};

}  // namespace leapgrid::services::stats
