#include "services/stats/stats_schema.h"

namespace leapgrid::services::stats {
namespace {

// Times are DateTime ticks (UTC). A code's app_id, max_uses and expires_at
// are null when the code has no such bound.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE online_players (
  app_id TEXT NOT NULL,
  player_id TEXT NOT NULL,
  last_seen BIGINT NOT NULL,
  PRIMARY KEY (app_id, player_id));
CREATE INDEX online_players_by_time ON online_players (app_id, last_seen);
CREATE TABLE promo_codes (
  code TEXT PRIMARY KEY,
  app_id TEXT,
  content TEXT NOT NULL,
  max_uses BIGINT,
  uses BIGINT NOT NULL DEFAULT 0,
  expires_at BIGINT,
  revoked BIGINT NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL);
CREATE TABLE promo_redemptions (
  code TEXT NOT NULL,
  player_key TEXT NOT NULL,
  redeemed_at BIGINT NOT NULL,
  PRIMARY KEY (code, player_key));
CREATE TABLE leaderboards (
  public_code TEXT PRIMARY KEY,
  private_code TEXT NOT NULL UNIQUE,
  created_at BIGINT NOT NULL);
CREATE TABLE leaderboard_entries (
  public_code TEXT NOT NULL,
  name TEXT NOT NULL,
  score BIGINT NOT NULL,
  seconds BIGINT NOT NULL,
  text TEXT NOT NULL,
  added_at BIGINT NOT NULL,
  PRIMARY KEY (public_code, name));
CREATE INDEX leaderboard_entries_by_score ON leaderboard_entries (public_code, score)
)sql";

// House ads: what was asked, filled and paid, counted per application, day
// (DateTime ticks of the day's start), kind and event. Analytics: every event
// an installation sent, once, under the sequence number it gave it.
constexpr const char* kVersion2 = R"sql(
CREATE TABLE ad_counts (
  app_id TEXT NOT NULL,
  day BIGINT NOT NULL,
  kind TEXT NOT NULL,
  event TEXT NOT NULL,
  count BIGINT NOT NULL,
  PRIMARY KEY (app_id, day, kind, event));
CREATE TABLE analytics_events (
  app_id TEXT NOT NULL,
  installation TEXT NOT NULL,
  seq BIGINT NOT NULL,
  event TEXT NOT NULL,
  value TEXT NOT NULL,
  day BIGINT NOT NULL,
  received_at BIGINT NOT NULL,
  PRIMARY KEY (app_id, installation, seq));
CREATE INDEX analytics_events_by_day ON analytics_events (day, event, value)
)sql";

}  // namespace

ServiceComponent StatsComponent() {
  return {"stats",
          {{1, kVersion1}, {2, kVersion2}},
          {"online_players", "promo_codes", "promo_redemptions", "leaderboards", "leaderboard_entries", "ad_counts", "analytics_events"}};
}

}  // namespace leapgrid::services::stats
