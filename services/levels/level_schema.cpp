/*
 * Defines the level server's database as an SQL script plus later migrations, and hands it over
 * together with the common component. Votes, plays, passes and replay failures are keyed by player
 * and level, so a player has at most one row of each per level. Like, play and pass counts are
 * also stored on the level, and creators carry totals of their own; code that changes the
 * underlying rows must keep these in step. No foreign keys are declared, so deleting a level or
 * collection leaves its dependent rows unless the caller removes them.
 */
#include "services/levels/level_schema.h"

#include "services/common/throttle.h"

namespace leapgrid::services::levels {

namespace {

// Times are DateTime ticks (UTC); ids are the levels' 32-bit ids.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE levels (
  id {id},
  title TEXT NOT NULL,
  level_str TEXT NOT NULL,
  grid_hash TEXT NOT NULL UNIQUE,
  like_count BIGINT NOT NULL DEFAULT 0,
  dislike_count BIGINT NOT NULL DEFAULT 0,
  total_like BIGINT NOT NULL DEFAULT 0,
  creator TEXT,
  creator_id TEXT NOT NULL,
  creat_time BIGINT NOT NULL,
  upload_time BIGINT NOT NULL,
  modify_time BIGINT NOT NULL,
  weight BIGINT NOT NULL DEFAULT 0,
  hard BIGINT NOT NULL DEFAULT 0,
  record TEXT NOT NULL,
  record_fail BIGINT NOT NULL DEFAULT 0,
  play_count BIGINT NOT NULL DEFAULT 0,
  pass_count BIGINT NOT NULL DEFAULT 0,
  verified_steps BIGINT NOT NULL);
CREATE INDEX levels_by_creator ON levels (creator_id, id);
CREATE INDEX levels_by_total_like ON levels (total_like, id);
CREATE INDEX levels_by_weight ON levels (weight, id);
CREATE INDEX levels_by_hard ON levels (hard, id);
CREATE TABLE creators (
  id {id},
  creator_id TEXT NOT NULL UNIQUE,
  creator TEXT,
  level_count BIGINT NOT NULL DEFAULT 0,
  like_count BIGINT NOT NULL DEFAULT 0,
  dislike_count BIGINT NOT NULL DEFAULT 0,
  total_like BIGINT NOT NULL DEFAULT 0,
  modify_time BIGINT NOT NULL);
CREATE INDEX creators_by_total_like ON creators (total_like, id);
CREATE INDEX creators_by_level_count ON creators (level_count, id);
CREATE TABLE players (
  id {id},
  player_id TEXT NOT NULL UNIQUE,
  player TEXT,
  passed_level_count BIGINT NOT NULL DEFAULT 0,
  play_ads_count BIGINT NOT NULL DEFAULT 0,
  modify_time BIGINT NOT NULL);
CREATE INDEX players_by_passed ON players (passed_level_count, id);
CREATE TABLE votes (
  player_key TEXT NOT NULL,
  level_id BIGINT NOT NULL,
  vote BIGINT NOT NULL,
  voted_at BIGINT NOT NULL,
  PRIMARY KEY (player_key, level_id));
CREATE INDEX votes_by_time ON votes (voted_at);
CREATE INDEX votes_by_level ON votes (level_id);
CREATE TABLE plays (player_key TEXT NOT NULL, level_id BIGINT NOT NULL, PRIMARY KEY (player_key, level_id));
CREATE INDEX plays_by_level ON plays (level_id);
CREATE TABLE passes (player_key TEXT NOT NULL, level_id BIGINT NOT NULL, PRIMARY KEY (player_key, level_id));
CREATE INDEX passes_by_level ON passes (level_id);
CREATE TABLE record_fails (
  player_key TEXT NOT NULL,
  level_id BIGINT NOT NULL,
  failed BIGINT NOT NULL,
  PRIMARY KEY (player_key, level_id));
CREATE INDEX record_fails_by_level ON record_fails (level_id);
CREATE TABLE comments (
  id {id},
  level_id BIGINT NOT NULL,
  player_id TEXT NOT NULL,
  player TEXT,
  content TEXT NOT NULL,
  time BIGINT NOT NULL);
CREATE INDEX comments_by_level ON comments (level_id, id);
CREATE TABLE presence (player_key TEXT PRIMARY KEY, last_seen BIGINT NOT NULL);
CREATE INDEX presence_by_time ON presence (last_seen);
CREATE TABLE collections (
  id {id},
  title TEXT NOT NULL,
  title_en TEXT,
  position BIGINT NOT NULL DEFAULT 0);
CREATE TABLE collection_levels (
  collection_id BIGINT NOT NULL,
  position BIGINT NOT NULL,
  level_id BIGINT NOT NULL,
  PRIMARY KEY (collection_id, position))
)sql";

}  // namespace

// The list is built on the first call and shared afterwards. A new database runs version 1 and
// then 2, while one already at 1 gets just the index, so a schema change belongs in a further
// entry and not in the version 1 script. A new table must also be named in the table list, since
// export, import and row counts work from it. Order matters there: levels stands before votes and
// comments, and collections before collection_levels, so that rows are loaded after those they
// refer to.
const std::vector<ServiceComponent>& LevelServerComponents() {
  static const std::vector<ServiceComponent> components{
      {"common", CommonMigrations(), {"throttle"}},
      {"levels",
       {{1, kVersion1},
        // A name change renames the player's comments.
        {2, "CREATE INDEX comments_by_player ON comments (player_id)"}},
       {"levels", "creators", "players", "votes", "plays", "passes", "record_fails", "comments", "presence",
        "collections", "collection_levels"}},
  };
  return components;
}

}  // namespace leapgrid::services::levels
