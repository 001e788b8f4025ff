/*
 * Counts actions in one row per player and action, holding the current window's start and its
 * hits. ThrottleAllows reads that row, while ThrottleCount raises or restarts it in a single
 * statement. Both derive the window from the caller's clock through WindowStart, so they must be
 * given the same time scale.
 */
#include "services/common/throttle.h"

#include <string>

namespace leapgrid::services {

namespace {

// Rounds down to a multiple of the window: with 60 seconds, 6059 gives 6000 and 6060 gives 6060.
// windowSeconds must not be zero.
int64_t WindowStart(const ThrottleRule& rule, int64_t now) { return now - now % rule.windowSeconds; }

}  // namespace

bool ThrottleAllows(Session& session, std::string_view playerKey, const ThrottleRule& rule, int64_t nowSeconds) {
  const Rows rows = session.Query("SELECT hits FROM throttle WHERE player_key = ? AND action = ? AND window_start = ?",
                                  {std::string(playerKey), std::string(rule.action), WindowStart(rule, nowSeconds)});
  // A row left from an earlier window does not match the query, so it counts as no hits.
  return rows.empty() || rows.Int(0, 0) < rule.limit;
}

bool ThrottleCount(Session& session, std::string_view playerKey, const ThrottleRule& rule, int64_t nowSeconds) {
  // A row of the same window gains a hit; one of another window is overwritten with a count of 1,
  // so old windows need no clean-up. With a limit of 3, the returned hits 1 to 3 pass and 4 fails.
  const Rows rows = session.Query(
      "INSERT INTO throttle (player_key, action, window_start, hits) VALUES (?, ?, ?, 1) "
      "ON CONFLICT (player_key, action) DO UPDATE SET "
      "hits = CASE WHEN throttle.window_start = excluded.window_start THEN throttle.hits + 1 ELSE 1 END, "
      "window_start = excluded.window_start RETURNING hits",
      {std::string(playerKey), std::string(rule.action), WindowStart(rule, nowSeconds)});
  return !rows.empty() && rows.Int(0, 0) <= rule.limit;
}

const std::vector<Migration>& CommonMigrations() {
  static const std::vector<Migration> migrations{
      {1,
       "CREATE TABLE throttle (player_key TEXT NOT NULL, action TEXT NOT NULL, window_start BIGINT NOT NULL, "
       "hits BIGINT NOT NULL, PRIMARY KEY (player_key, action))"},
  };
  return migrations;
}

}  // namespace leapgrid::services
