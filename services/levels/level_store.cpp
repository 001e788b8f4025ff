#include "services/levels/level_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <set>

#include "services/levels/level_limits.h"
#include "services/levels/wire.h"

namespace leapgrid::services::levels {

namespace {

constexpr const char* kLevelColumns =
    "id, title, level_str, like_count, dislike_count, total_like, creator, creator_id, creat_time, upload_time, "
    "modify_time, weight, hard, record, record_fail, play_count, pass_count";

std::string LevelSelect(std::string_view rest) { return fmt::format("SELECT {} FROM levels {}", kLevelColumns, rest); }

int32_t Narrow(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

DateTime TimeOf(int64_t ticks) {
  return DateTime(std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks), DateTimeKind::Utc);
}

Json LevelJson(const Rows& rows, size_t r) {
  NetLevelData level;
  level.Id = Narrow(rows.Int(r, 0));
  level.Title = rows.Text(r, 1);
  level.LevelStr = rows.Text(r, 2);
  level.LikeCount = Narrow(rows.Int(r, 3));
  level.DislikeCount = Narrow(rows.Int(r, 4));
  level.TotalLike = Narrow(rows.Int(r, 5));
  level.Creator = rows.OptionalText(r, 6);
  level.CreatorId = rows.OptionalText(r, 7);
  level.CreatTime = TimeOf(rows.Int(r, 8));
  level.UploadTime = TimeOf(rows.Int(r, 9));
  level.ModifyTime = TimeOf(rows.Int(r, 10));
  level.Weight = Narrow(rows.Int(r, 11));
  level.Hard = Narrow(rows.Int(r, 12));
  level.Record = rows.Text(r, 13);
  level.RecordFail = Narrow(rows.Int(r, 14));
  Json json = level;
  const int64_t plays = rows.Int(r, 15);
  const int64_t passes = rows.Int(r, 16);
  json["PlayCount"] = Narrow(plays);
  json["PassCount"] = Narrow(passes);
  json["PassRate"] = plays > 0 ? static_cast<double>(passes) / static_cast<double>(plays) : 0.0;
  return json;
}

Json LevelList(const Rows& rows) {
  Json list = Json::array();
  for (size_t r = 0; r < rows.size(); ++r) list.push_back(LevelJson(rows, r));
  return list;
}

Json CreatorJson(const Rows& rows, size_t r) {
  CreatorScore score;
  score.Id = Narrow(rows.Int(r, 0));
  score.CreatorId = rows.OptionalText(r, 1);
  score.Creator = rows.OptionalText(r, 2);
  score.LevelCount = Narrow(rows.Int(r, 3));
  score.LikeCount = Narrow(rows.Int(r, 4));
  score.DislikeCount = Narrow(rows.Int(r, 5));
  score.TotalLike = Narrow(rows.Int(r, 6));
  // A creator scores ten for each level on the server plus the net likes.
  score.Score = Narrow(10 * rows.Int(r, 3) + rows.Int(r, 6));
  score.ModifyTime = TimeOf(rows.Int(r, 7));
  return score;
}

constexpr const char* kCreatorColumns =
    "SELECT id, creator_id, creator, level_count, like_count, dislike_count, total_like, modify_time FROM creators ";

Json PlayerJson(const Rows& rows, size_t r) {
  PlayerScore score;
  score.Id = Narrow(rows.Int(r, 0));
  score.PlayerId = rows.OptionalText(r, 1);
  score.Player = rows.OptionalText(r, 2);
  score.PassedLevelCount = Narrow(rows.Int(r, 3));
  score.PlayAdsCount = Narrow(rows.Int(r, 4));
  score.ModifyTime = TimeOf(rows.Int(r, 5));
  return score;
}

constexpr const char* kPlayerColumns =
    "SELECT id, player_id, player, passed_level_count, play_ads_count, modify_time FROM players ";

Json CommentList(Session& session, int32_t levelId) {
  const Rows rows = session.Query(
      "SELECT id, level_id, player_id, player, content, time FROM comments WHERE level_id = ? "
      "ORDER BY id DESC LIMIT ?",
      {static_cast<int64_t>(levelId), static_cast<int64_t>(kCommentRows)});
  Json list = Json::array();
  for (size_t r = rows.size(); r-- > 0;) {
    CommentItem comment;
    comment.Id = Narrow(rows.Int(r, 0));
    comment.LevelId = Narrow(rows.Int(r, 1));
    comment.PlayerId = rows.OptionalText(r, 2);
    comment.Player = rows.OptionalText(r, 3);
    comment.Content = rows.OptionalText(r, 4);
    comment.Time = TimeOf(rows.Int(r, 5));
    list.push_back(Json(comment));
  }
  return list;
}

bool LevelExists(Session& session, int32_t id) {
  return !session.Query("SELECT 1 FROM levels WHERE id = ?", {static_cast<int64_t>(id)}).empty();
}

void Throttle(Session& session, const Sender& sender, const ThrottleRule& rule, DateTime now) {
  if (!ThrottleCount(session, sender.playerKey, rule, UnixSeconds(now))) throw WireError(codes::kTooManyRequests);
}

// "Hard" follows the pass rate once a level has enough plays: 0 when everyone passes, 10 when nobody does.
constexpr const char* kUpdateHard =
    "UPDATE levels SET hard = CASE WHEN play_count >= ? THEN "
    "(10 * (play_count - pass_count) + play_count / 2) / play_count ELSE 0 END WHERE id = ?";

std::mt19937_64& Generator() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

}  // namespace

int64_t UnixSeconds(DateTime time) {
  return (time.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

LevelStore::LevelStore(Database& database, int64_t maxLevelsPerCreator)
    : database_(database), maxLevelsPerCreator_(maxLevelsPerCreator) {}

Json LevelStore::RandomLevels() const {
  Json list = Json::array();
  database_.Read([&](Session& session) {
    // Two queries: each alone is one index lookup, together they would scan the table.
    const Rows lowest = session.Query("SELECT MIN(id) FROM levels");
    if (lowest.IsNull(0, 0)) return;
    const int64_t low = lowest.Int(0, 0);
    const int64_t high = session.Query("SELECT MAX(id) FROM levels").Int(0, 0);
    std::vector<size_t> order;
    Rows picked;
    if (high - low + 1 <= 4 * kRandomLevels) {
      // Few ids: take them all and sample in memory.
      picked = session.Query(LevelSelect("WHERE id BETWEEN ? AND ?"), {low, high});
    } else {
      // Ids drawn uniformly from the id range, holes (removed levels) drawn
      // again: every level is equally likely, and no level comes twice.
      std::uniform_int_distribution<int64_t> draw(low, high);
      std::set<int64_t> tried;
      const std::string one = LevelSelect("WHERE id = ?");
      for (int attempt = 0; attempt < 20 * kRandomLevels && picked.size() < static_cast<size_t>(kRandomLevels); ++attempt) {
        const int64_t id = draw(Generator());
        if (!tried.insert(id).second) continue;
        Rows row = session.Query(one, {id});
        if (row.empty()) continue;
        if (picked.columns.empty()) picked.columns = row.columns;
        picked.rows.push_back(std::move(row.rows[0]));
      }
    }
    std::shuffle(picked.rows.begin(), picked.rows.end(), Generator());
    if (picked.rows.size() > static_cast<size_t>(kRandomLevels)) picked.rows.resize(static_cast<size_t>(kRandomLevels));
    list = LevelList(picked);
  });
  return list;
}

Json LevelStore::RankLevels(RankWindow window, DateTime now) const {
  Json list = Json::array();
  database_.Read([&](Session& session) {
    if (window == RankWindow::AllTime) {
      list = LevelList(session.Query(LevelSelect("ORDER BY total_like DESC, id DESC LIMIT ?"),
                                     {static_cast<int64_t>(kRankRows)}));
      return;
    }
    const int64_t day = TimeSpan::TicksPerDay;
    const int64_t today = now.Ticks() - now.Ticks() % day;
    int64_t from = today;
    int64_t to = now.Ticks() + 1;
    switch (window) {
      case RankWindow::Yesterday:
        from = today - day;
        to = today;
        break;
      case RankWindow::Week:
        from = now.Ticks() - 7 * day;
        break;
      case RankWindow::Month:
        from = now.Ticks() - 30 * day;
        break;
      default:
        break;
    }
    const Rows rows = session.Query(
        fmt::format("SELECT {} FROM levels JOIN (SELECT level_id, SUM(vote) AS score FROM votes "
                    "WHERE voted_at >= ? AND voted_at < ? GROUP BY level_id) AS window_votes "
                    "ON window_votes.level_id = levels.id WHERE window_votes.score > 0 "
                    "ORDER BY window_votes.score DESC, levels.id DESC LIMIT ?",
                    kLevelColumns),
        {from, to, static_cast<int64_t>(kRankRows)});
    list = LevelList(rows);
  });
  return list;
}

std::optional<Json> LevelStore::LevelById(int32_t id) const {
  std::optional<Json> level;
  database_.Read([&](Session& session) {
    const Rows rows = session.Query(LevelSelect("WHERE id = ?"), {static_cast<int64_t>(id)});
    if (!rows.empty()) level = LevelJson(rows, 0);
  });
  return level;
}

Json LevelStore::LevelsByIds(const std::vector<int32_t>& ids) const {
  Json list = Json::array();
  database_.Read([&](Session& session) {
    const std::string one = LevelSelect("WHERE id = ?");
    for (const int32_t id : ids) {
      const Rows rows = session.Query(one, {static_cast<int64_t>(id)});
      if (!rows.empty()) list.push_back(LevelJson(rows, 0));
    }
  });
  return list;
}

Json LevelStore::LevelsWhere(const std::string& clause, Value value) const {
  Json list;
  database_.Read([&](Session& session) {
    list = LevelList(session.Query(LevelSelect(clause), {std::move(value), static_cast<int64_t>(kCreatorLevels)}));
  });
  return list;
}

Json LevelStore::LevelsOfCreator(const std::string& creatorId) const {
  return LevelsWhere("WHERE creator_id = ? ORDER BY id LIMIT ?", creatorId);
}

Json LevelStore::LevelsByWeight(int64_t least) const {
  return LevelsWhere("WHERE weight >= ? ORDER BY weight DESC, id DESC LIMIT ?", least);
}

Json LevelStore::LevelsByHard(int64_t least) const {
  return LevelsWhere("WHERE hard >= ? ORDER BY hard DESC, id DESC LIMIT ?", least);
}

bool LevelStore::UploadAllowed(const Sender& sender, DateTime now) const {
  bool allowed = true;
  database_.Read([&](Session& session) {
    allowed = ThrottleAllows(session, sender.playerKey, kUploadRule, UnixSeconds(now));
  });
  return allowed;
}

bool LevelStore::GridTaken(const std::string& gridHash, int32_t ownId) const {
  bool taken = false;
  database_.Read([&](Session& session) {
    taken = !session.Query("SELECT 1 FROM levels WHERE grid_hash = ? AND id <> ?", {gridHash, int64_t{ownId}}).empty();
  });
  return taken;
}

Json LevelStore::AddLevel(const NetLevelData& upload, const VerifiedLevel& verified, const Sender& sender,
                          DateTime now) {
  const std::string creatorId = upload.CreatorId.value_or("");
  Json stored;
  try {
    database_.Write([&](Session& session) {
      Throttle(session, sender, kUploadRule, now);
      const int64_t nowTicks = now.Ticks();
      const Value creator = upload.Creator ? Value(*upload.Creator) : Value(nullptr);
      int64_t id = upload.Id;
      if (id > 0) {
        const Rows owner = session.Query("SELECT creator_id FROM levels WHERE id = ?", {id});
        if (owner.empty() || owner.Text(0, 0) != creatorId) throw WireError(codes::kCreatorIdVerifyFailed);
        session.Execute(
            "UPDATE levels SET title = ?, level_str = ?, grid_hash = ?, creator = ?, creat_time = ?, "
            "modify_time = ?, upload_time = ?, record = ?, verified_steps = ? WHERE id = ?",
            {upload.Title, verified.levelStr, verified.gridHash, creator, upload.CreatTime.Ticks(),
             upload.ModifyTime.Ticks(), nowTicks, verified.record, static_cast<int64_t>(verified.steps), id});
        session.Execute("UPDATE creators SET creator = ?, modify_time = ? WHERE creator_id = ?",
                        {creator, nowTicks, creatorId});
      } else {
        session.Execute(
            "INSERT INTO creators (creator_id, creator, modify_time) VALUES (?, ?, ?) "
            "ON CONFLICT (creator_id) DO UPDATE SET creator = excluded.creator, modify_time = excluded.modify_time",
            {creatorId, creator, nowTicks});
        // The cap is checked by the update itself, so concurrent uploads cannot pass it together.
        if (session.Execute("UPDATE creators SET level_count = level_count + 1 WHERE creator_id = ? AND "
                            "level_count < ?",
                            {creatorId, maxLevelsPerCreator_}) == 0) {
          throw WireError(codes::kMaxLevelCount);
        }
        const Rows inserted = session.Query(
            "INSERT INTO levels (title, level_str, grid_hash, creator, creator_id, creat_time, upload_time, "
            "modify_time, record, verified_steps) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
            {upload.Title, verified.levelStr, verified.gridHash, creator, creatorId, upload.CreatTime.Ticks(), nowTicks,
             upload.ModifyTime.Ticks(), verified.record, static_cast<int64_t>(verified.steps)});
        id = inserted.Int(0, 0);
        if (id > INT32_MAX) throw WireError(codes::kServerError);
      }
      stored = LevelJson(session.Query(LevelSelect("WHERE id = ?"), {id}), 0);
    });
  } catch (const DatabaseError& e) {
    // The only unique column an upload can collide on is the grid's digest.
    if (e.constraint()) throw WireError(codes::kLevelStrRepeated);
    throw;
  }
  return stored;
}

bool LevelStore::AddLike(int32_t levelId, int32_t change, const Sender& sender, DateTime now) {
  bool found = false;
  database_.Write([&](Session& session) {
    const Rows level = session.Query("SELECT creator_id FROM levels WHERE id = ?", {static_cast<int64_t>(levelId)});
    if (level.empty()) return;
    found = true;
    Throttle(session, sender, kVoteRule, now);
    const Rows current = session.Query("SELECT vote FROM votes WHERE player_key = ? AND level_id = ?",
                                       {sender.playerKey, static_cast<int64_t>(levelId)});
    const int64_t before = current.empty() ? 0 : current.Int(0, 0);
    const int64_t after = std::clamp<int64_t>(before + change, -1, 1);
    if (after == before) return;
    session.Execute(
        "INSERT INTO votes (player_key, level_id, vote, voted_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (player_key, level_id) DO UPDATE SET vote = excluded.vote, voted_at = excluded.voted_at",
        {sender.playerKey, static_cast<int64_t>(levelId), after, now.Ticks()});
    const int64_t likes = (after == 1) - (before == 1);
    const int64_t dislikes = (after == -1) - (before == -1);
    session.Execute(
        "UPDATE levels SET like_count = like_count + ?, dislike_count = dislike_count + ?, "
        "total_like = total_like + ? WHERE id = ?",
        {likes, dislikes, likes - dislikes, static_cast<int64_t>(levelId)});
    session.Execute(
        "UPDATE creators SET like_count = like_count + ?, dislike_count = dislike_count + ?, "
        "total_like = total_like + ? WHERE creator_id = ?",
        {likes, dislikes, likes - dislikes, level.Text(0, 0)});
  });
  return found;
}

bool LevelStore::AddPlay(int32_t levelId, const Sender& sender, DateTime now) {
  bool found = false;
  database_.Write([&](Session& session) {
    if (!LevelExists(session, levelId)) return;
    found = true;
    Throttle(session, sender, kPlayRule, now);
    const int64_t id = levelId;
    if (session.Execute("INSERT INTO plays (player_key, level_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
                        {sender.playerKey, id}) > 0) {
      session.Execute("UPDATE levels SET play_count = play_count + 1 WHERE id = ?", {id});
      session.Execute(kUpdateHard, {kHardMinPlays, id});
    }
  });
  return found;
}

bool LevelStore::AddPass(int32_t levelId, const Sender& sender, DateTime now) {
  bool found = false;
  database_.Write([&](Session& session) {
    if (!LevelExists(session, levelId)) return;
    found = true;
    Throttle(session, sender, kPlayRule, now);
    const int64_t id = levelId;
    if (session.Execute("INSERT INTO passes (player_key, level_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
                        {sender.playerKey, id}) == 0) {
      return;
    }
    // A pass without a play counts the play too, so the pass rate stays at most 1.
    const int64_t newPlay = session.Execute(
        "INSERT INTO plays (player_key, level_id) VALUES (?, ?) ON CONFLICT DO NOTHING", {sender.playerKey, id});
    session.Execute("UPDATE levels SET pass_count = pass_count + 1, play_count = play_count + ? WHERE id = ?",
                    {newPlay, id});
    session.Execute(kUpdateHard, {kHardMinPlays, id});
  });
  return found;
}

bool LevelStore::AddRecordFail(int32_t levelId, int32_t fail, const Sender& sender, DateTime now) {
  bool found = false;
  database_.Write([&](Session& session) {
    if (!LevelExists(session, levelId)) return;
    found = true;
    Throttle(session, sender, kRecordFailRule, now);
    const int64_t id = levelId;
    const Rows current =
        session.Query("SELECT failed FROM record_fails WHERE player_key = ? AND level_id = ?", {sender.playerKey, id});
    const int64_t before = current.empty() ? 0 : current.Int(0, 0);
    const int64_t after = std::clamp<int64_t>(before + fail, 0, 1);
    if (after == before) return;
    session.Execute(
        "INSERT INTO record_fails (player_key, level_id, failed) VALUES (?, ?, ?) "
        "ON CONFLICT (player_key, level_id) DO UPDATE SET failed = excluded.failed",
        {sender.playerKey, id, after});
    session.Execute("UPDATE levels SET record_fail = record_fail + ? WHERE id = ?", {after - before, id});
  });
  return found;
}

Json LevelStore::Collections() const {
  Json list = Json::array();
  database_.Read([&](Session& session) {
    const Rows collections = session.Query("SELECT id, title, title_en FROM collections ORDER BY position, id");
    const std::string levels =
        fmt::format("SELECT {} FROM levels JOIN collection_levels ON collection_levels.level_id = levels.id "
                    "WHERE collection_levels.collection_id = ? ORDER BY collection_levels.position",
                    "levels.id, title, level_str, like_count, dislike_count, total_like, creator, creator_id, "
                    "creat_time, upload_time, modify_time, weight, hard, record, record_fail, play_count, pass_count");
    for (size_t c = 0; c < collections.size(); ++c) {
      Json collection;
      collection["title"] = collections.Text(c, 1);
      collection["title_EN"] = collections.OptionalText(c, 2).value_or("");
      collection["levelDatas"] = LevelList(session.Query(levels, {collections.Int(c, 0)}));
      list.push_back(std::move(collection));
    }
  });
  return list;
}

std::optional<Json> LevelStore::Comments(int32_t levelId) const {
  std::optional<Json> list;
  database_.Read([&](Session& session) {
    if (LevelExists(session, levelId)) list = CommentList(session, levelId);
  });
  return list;
}

std::optional<Json> LevelStore::AddComment(const CommentItem& comment, const Sender& sender, DateTime now) {
  std::optional<Json> list;
  database_.Write([&](Session& session) {
    if (!LevelExists(session, comment.LevelId)) return;
    Throttle(session, sender, kCommentRule, now);
    const Value player = comment.Player ? Value(*comment.Player) : Value(nullptr);
    session.Execute("INSERT INTO comments (level_id, player_id, player, content, time) VALUES (?, ?, ?, ?, ?)",
                    {static_cast<int64_t>(comment.LevelId), comment.PlayerId.value_or(""), player,
                     comment.Content.value_or(""), now.Ticks()});
    list = CommentList(session, comment.LevelId);
  });
  return list;
}

Json LevelStore::CreatorRanking(CreatorRank rank) const {
  Json list = Json::array();
  database_.Read([&](Session& session) {
    const char* order = rank == CreatorRank::TotalLike ? "ORDER BY total_like DESC, id DESC LIMIT ?"
                                                       : "ORDER BY level_count DESC, id DESC LIMIT ?";
    const Rows rows = session.Query(std::string(kCreatorColumns) + order, {static_cast<int64_t>(kRankRows)});
    for (size_t r = 0; r < rows.size(); ++r) list.push_back(CreatorJson(rows, r));
  });
  return list;
}

std::optional<Json> LevelStore::CreatorScoreOf(const std::string& creatorId) const {
  std::optional<Json> score;
  database_.Read([&](Session& session) {
    const Rows rows = session.Query(std::string(kCreatorColumns) + "WHERE creator_id = ?", {creatorId});
    if (!rows.empty()) score = CreatorJson(rows, 0);
  });
  return score;
}

Json LevelStore::PlayerRanking() const {
  Json list = Json::array();
  database_.Read([&](Session& session) {
    const Rows rows = session.Query(std::string(kPlayerColumns) + "ORDER BY passed_level_count DESC, id DESC LIMIT ?",
                                    {static_cast<int64_t>(kRankRows)});
    for (size_t r = 0; r < rows.size(); ++r) list.push_back(PlayerJson(rows, r));
  });
  return list;
}

std::optional<Json> LevelStore::PlayerScoreOf(const std::string& playerId) const {
  std::optional<Json> score;
  database_.Read([&](Session& session) {
    const Rows rows = session.Query(std::string(kPlayerColumns) + "WHERE player_id = ?", {playerId});
    if (!rows.empty()) score = PlayerJson(rows, 0);
  });
  return score;
}

void LevelStore::SetPassedLevelCount(const PlayerScore& score, const Sender& sender, DateTime now) {
  database_.Write([&](Session& session) {
    const Rows newest = session.Query("SELECT COALESCE(MAX(id), 0) FROM levels");
    if (score.PassedLevelCount > newest.Int(0, 0) + kPassedCountSlack) throw WireError(codes::kBadField);
    Throttle(session, sender, kScoreRule, now);
    const Value player = score.Player ? Value(*score.Player) : Value(nullptr);
    session.Execute(
        "INSERT INTO players (player_id, player, passed_level_count, modify_time) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (player_id) DO UPDATE SET player = excluded.player, "
        "passed_level_count = excluded.passed_level_count, modify_time = excluded.modify_time",
        {score.PlayerId.value_or(""), player, static_cast<int64_t>(score.PassedLevelCount), now.Ticks()});
  });
}

void LevelStore::ChangeName(const std::string& playerId, const std::string& name, const Sender& sender, DateTime now) {
  database_.Write([&](Session& session) {
    Throttle(session, sender, kNameRule, now);
    session.Execute(
        "INSERT INTO players (player_id, player, modify_time) VALUES (?, ?, ?) "
        "ON CONFLICT (player_id) DO UPDATE SET player = excluded.player, modify_time = excluded.modify_time",
        {playerId, name, now.Ticks()});
    session.Execute("UPDATE creators SET creator = ?, modify_time = ? WHERE creator_id = ?",
                    {name, now.Ticks(), playerId});
    session.Execute("UPDATE levels SET creator = ? WHERE creator_id = ?", {name, playerId});
    session.Execute("UPDATE comments SET player = ? WHERE player_id = ?", {name, playerId});
  });
}

int64_t LevelStore::Presence(const std::string& playerId, DateTime now) {
  int64_t online = 0;
  database_.Write([&](Session& session) {
    session.Execute(
        "INSERT INTO presence (player_key, last_seen) VALUES (?, ?) "
        "ON CONFLICT (player_key) DO UPDATE SET last_seen = excluded.last_seen",
        {playerId, now.Ticks()});
    online = session.Query("SELECT COUNT(*) FROM presence WHERE last_seen >= ?",
                           {now.Ticks() - kOnlineSeconds * TimeSpan::TicksPerSecond})
                 .Int(0, 0);
  });
  return online;
}

int64_t LevelStore::OnlineCount(DateTime now) const {
  int64_t online = 0;
  database_.Read([&](Session& session) {
    online = session.Query("SELECT COUNT(*) FROM presence WHERE last_seen >= ?",
                           {now.Ticks() - kOnlineSeconds * TimeSpan::TicksPerSecond})
                 .Int(0, 0);
  });
  return online;
}

}  // namespace leapgrid::services::levels
