// Per-player write limits, kept in the database (table "throttle", component
// "common") so that every instance of the service shares them: at most
// `limit` actions of one kind per player in each fixed window of
// `windowSeconds`.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "services/storage/database.h"
#include "services/storage/migrations.h"

namespace leapgrid::services {

struct ThrottleRule {
  std::string_view action;
  int64_t limit = 0;
  int64_t windowSeconds = 0;
};

// True when one more action fits the rule (nothing is counted).
bool ThrottleAllows(Session& session, std::string_view playerKey, const ThrottleRule& rule, int64_t nowSeconds);
// Counts one action; false (and the count is over the limit, so the caller
// rolls the transaction back) when it does not fit.
bool ThrottleCount(Session& session, std::string_view playerKey, const ThrottleRule& rule, int64_t nowSeconds);

// The migrations of component "common".
const std::vector<Migration>& CommonMigrations();

}  // namespace leapgrid::services
