/*
 * Keeps levels, votes, comments and players in SQL tables and turns their rows into the JSON
 * records of the game. Reads fetch rows inside a read transaction and convert them afterwards,
 * cell by cell in the order of the SELECT. Changes to a level go through ChangeLevel, which checks
 * that the level exists, counts the request against a throttle and then runs the change in the
 * same transaction. Counters on levels and creators are stored sums of per-player rows, so each
 * change adjusts both together. Refusals leave as WireError.
 */
#include "services/levels/level_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "services/levels/level_limits.h"
#include "services/levels/wire.h"

namespace leapgrid::services::levels {

namespace {

// The order has to match the fields LevelJson passes to ReadRow; a column added or moved here must
// be added or moved there. The names are unqualified, so a table joined to levels must not expose
// a column with one of these names.
constexpr const char* kLevelColumns =
    "id, title, level_str, like_count, dislike_count, total_like, creator, creator_id, creat_time, upload_time, "
    "modify_time, weight, hard, record, record_fail, play_count, pass_count";

// `rest` becomes part of the SQL text, so callers pass fixed clauses and bind their values to the
// ? places.
std::string LevelSelect(std::string_view rest) { return fmt::format("SELECT {} FROM levels {}", kLevelColumns, rest); }

int32_t Narrow(int64_t value) {
  // Clamps where a plain cast would wrap: 3000000000 becomes 2147483647, not a negative number.
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Reads a row's cells, left to right in the order the SELECT names them,
// into the fields given: numbers into int64_t, or narrowed into the records'
// int32_t; texts, optional texts (null stays null) and times in ticks. Each
// cell is read once, so its text is moved out.
class RowReader {
 public:
  // The rows are held by reference and emptied of their texts while reading, so they must outlive
  // the reader and a row can be read only once.
  RowReader(Rows& rows, size_t row) : rows_(rows), row_(row) {}
  void Read(int64_t& field) { field = rows_.Int(row_, next_++); }
  void Read(int32_t& field) { field = Narrow(rows_.Int(row_, next_++)); }
  void Read(std::optional<std::string>& field) { field = rows_.TakeOptionalText(row_, next_++); }
  void Read(std::string& field) { field = rows_.TakeOptionalText(row_, next_++).value_or(std::string()); }
  void Read(DateTime& field) {
    // Ticks outside the range of DateTime are pulled to its nearest end before the value is built.
    field = DateTime(std::clamp<int64_t>(rows_.Int(row_, next_++), 0, DateTime::MaxTicks), DateTimeKind::Utc);
  }

 private:
  Rows& rows_;
  size_t row_;
  size_t next_ = 0;
};

// The type of each field picks the Read overload. The comma fold runs strictly left to right, so
// the first field gets the first cell and so on; there must be no more fields than columns.
template <class... Fields>
void ReadRow(Rows& rows, size_t r, Fields&... fields) {
  RowReader reader(rows, r);
  (reader.Read(fields), ...);
}

Json LevelJson(Rows& rows, size_t r) {
  NetLevelData level;
  // Plays and passes are read in 64 bits and narrowed only for output, so the rate below comes
  // from the full counts.
  int64_t plays = 0;
  int64_t passes = 0;
  ReadRow(rows, r, level.Id, level.Title, level.LevelStr, level.LikeCount, level.DislikeCount, level.TotalLike,
          level.Creator, level.CreatorId, level.CreatTime, level.UploadTime, level.ModifyTime, level.Weight, level.Hard,
          level.Record, level.RecordFail, plays, passes);
  Json json = level;
  json["PlayCount"] = Narrow(plays);
  json["PassCount"] = Narrow(passes);
  // Three passes in four plays give 0.75. A level nobody played gets 0, which also avoids dividing
  // by zero.
  json["PassRate"] = plays > 0 ? static_cast<double>(passes) / static_cast<double>(plays) : 0.0;
  return json;
}

Json CreatorJson(Rows& rows, size_t r) {
  CreatorScore score;
  int64_t levels = 0;
  int64_t totalLike = 0;
  ReadRow(rows, r, score.Id, score.CreatorId, score.Creator, levels, score.LikeCount, score.DislikeCount, totalLike,
          score.ModifyTime);
  score.LevelCount = Narrow(levels);
  score.TotalLike = Narrow(totalLike);
  // A creator scores ten for each level on the server plus the net likes.
  score.Score = Narrow(10 * levels + totalLike);
  return score;
}

Json PlayerJson(Rows& rows, size_t r) {
  PlayerScore score;
  ReadRow(rows, r, score.Id, score.PlayerId, score.Player, score.PassedLevelCount, score.PlayAdsCount,
          score.ModifyTime);
  return score;
}

Json CommentJson(Rows& rows, size_t r) {
  CommentItem comment;
  ReadRow(rows, r, comment.Id, comment.LevelId, comment.PlayerId, comment.Player, comment.Content, comment.Time);
  return comment;
}

// Every row of `rows` as a record, in order.
Json List(Rows rows, Json (*record)(Rows&, size_t)) {
  // Starts as an array, so that no rows give "[]"; a default JSON value would be written as null.
  Json list = Json::array();
  for (size_t r = 0; r < rows.size(); ++r) list.push_back(record(rows, r));
  return list;
}
Json LevelList(Rows rows) { return List(std::move(rows), LevelJson); }

// The first row as a record; none when there is no row.
std::optional<Json> First(Rows rows, Json (*record)(Rows&, size_t)) {
  if (rows.empty()) return std::nullopt;
  return record(rows, 0);
}

// Both texts end in a space because callers append a WHERE or ORDER BY clause directly. Their
// column order is the one CreatorJson and PlayerJson read.
constexpr const char* kCreatorColumns =
    "SELECT id, creator_id, creator, level_count, like_count, dislike_count, total_like, modify_time FROM creators ";
constexpr const char* kPlayerColumns =
    "SELECT id, player_id, player, passed_level_count, play_ads_count, modify_time FROM players ";

// The level's newest comments, newest first.
Rows NewestComments(Session& session, int32_t levelId) {
  // Sorting downwards is what makes the LIMIT keep the newest rows; sorted upwards it would keep
  // the oldest. The id serves as the order of arrival.
  return session.Query(
      "SELECT id, level_id, player_id, player, content, time FROM comments WHERE level_id = ? "
      "ORDER BY id DESC LIMIT ?",
      {static_cast<int64_t>(levelId), static_cast<int64_t>(kCommentRows)});
}

// Oldest first, as the game shows them.
Json CommentList(Rows newestFirst) {
  // Ids 9, 8, 7 from NewestComments become 7, 8, 9.
  std::reverse(newestFirst.rows.begin(), newestFirst.rows.end());
  return List(std::move(newestFirst), CommentJson);
}

bool LevelExists(Session& session, int32_t id) {
  return !session.Query("SELECT 1 FROM levels WHERE id = ?", {static_cast<int64_t>(id)}).empty();
}

void Throttle(Session& session, const Sender& sender, const ThrottleRule& rule, DateTime now) {
  // ThrottleCount checks and counts in the caller's transaction. A throw here ends the caller
  // before its change runs.
  if (!ThrottleCount(session, sender.playerKey, rule, UnixSeconds(now))) throw WireError(codes::kTooManyRequests);
}

// Runs `change` in one write transaction when level `levelId` exists, after
// the sender's `rule` counted the request; false when there is no such level.
using LevelChange = std::function<void(Session& session, int64_t levelId, const std::string& creatorId)>;
// The result says whether the level exists, not whether anything changed: a change that returns
// early, such as a repeated vote, still gives true.
bool ChangeLevel(Database& database, int32_t levelId, const Sender& sender, const ThrottleRule& rule, DateTime now,
                 const LevelChange& change) {
  return database.Write([&](Session& session) {
    const int64_t id = levelId;
    const Rows level = session.Query("SELECT creator_id FROM levels WHERE id = ?", {id});
    // Tested before the throttle, so a request for an unknown level is not counted against the
    // sender.
    if (level.empty()) return false;
    Throttle(session, sender, rule, now);
    // The creator id comes from the lookup already made, which spares AddLike a second query; the
    // other changes ignore it.
    change(session, id, level.Text(0, 0));
    return true;
  });
}

// Old presence rows are not removed, they just fall behind the cutoff; one seen exactly at the
// cutoff still counts. COUNT gives one row even for an empty table, so the cell can be read
// unchecked.
int64_t CountOnline(Session& session, DateTime now) {
  return session
      .Query("SELECT COUNT(*) FROM presence WHERE last_seen >= ?",
             {now.Ticks() - kOnlineSeconds * TimeSpan::TicksPerSecond})
      .Int(0, 0);
}

// "Hard" follows the pass rate once a level has enough plays: 0 when everyone passes, 10 when nobody does.
constexpr const char* kUpdateHard =
    "UPDATE levels SET hard = CASE WHEN play_count >= ? THEN "
    "(10 * (play_count - pass_count) + play_count / 2) / play_count ELSE 0 END WHERE id = ?";

std::mt19937_64& Generator() {
  // One generator for each thread, seeded on first use, so concurrent requests draw without a
  // lock.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

// The levels of kRandomLevels ids in one statement (a place not needed
// repeats an id already asked for).
const std::string& LevelsOfIdsSelect() {
  // Built once, on the first call. The number of places is fixed, so the statement text stays the
  // same however many ids are really wanted.
  static const std::string sql = [] {
    std::string marks = "?";
    for (int i = 1; i < kRandomLevels; ++i) marks += ", ?";
    return LevelSelect(fmt::format("WHERE id IN ({})", marks));
  }();
  return sql;
}

// Up to kRandomLevels levels, a uniform sample without repeats, in random order.
Rows SampleLevels(Session& session) {
  // Two queries: each alone is one index lookup, together they would scan the table.
  const Rows lowest = session.Query("SELECT MIN(id) FROM levels");
  // MIN over an empty table gives one row holding null, so the null is tested and not the row
  // count.
  if (lowest.IsNull(0, 0)) return {};
  const int64_t low = lowest.Int(0, 0);
  const int64_t high = session.Query("SELECT MAX(id) FROM levels").Int(0, 0);
  constexpr size_t kWanted = kRandomLevels;
  Rows picked;
  // The span counts holes as well: ids 5 to 14 make 10. Up to four times the wanted number, one
  // range query loads at most that many rows.
  if (high - low + 1 <= 4 * kRandomLevels) {
    // Few ids: take them all and sample in memory.
    picked = session.Query(LevelSelect("WHERE id BETWEEN ? AND ?"), {low, high});
  } else {
    // Ids drawn uniformly from the id range, holes (removed levels) drawn
    // again: every level is equally likely, and no level comes twice. Each
    // round asks for as many fresh ids as levels are missing, in one lookup.
    std::uniform_int_distribution<int64_t> draw(low, high);
    // Holds ids that were found and ids that were holes, so neither is asked for twice.
    std::set<int64_t> tried;
    int draws = 0;
    // The cap on draws ends the search when the range is mostly holes; the answer then has fewer
    // than the wanted number of levels.
    while (picked.size() < kWanted && draws < 20 * kRandomLevels) {
      std::vector<Value> ids;
      while (ids.size() < kWanted - picked.size() && draws < 20 * kRandomLevels) {
        ++draws;
        const int64_t id = draw(Generator());
        if (tried.insert(id).second) ids.emplace_back(id);
      }
      // The last draws may all have been repeats. The loop has to end here, because the padding
      // below needs a first id.
      if (ids.empty()) break;
      // Fills the fixed places of the statement with an id already in the list; IN still returns
      // that level once.
      ids.resize(kWanted, ids.front());
      Rows found = session.Query(LevelsOfIdsSelect(), ids);
      if (picked.columns.empty()) picked.columns = std::move(found.columns);
      for (std::vector<Value>& row : found.rows) picked.rows.push_back(std::move(row));
    }
  }
  // The database returns rows in an order of its own, so shuffling has to come before the cut.
  // Cutting first would favour certain levels when all ids were loaded.
  std::shuffle(picked.rows.begin(), picked.rows.end(), Generator());
  if (picked.rows.size() > kWanted) picked.rows.resize(kWanted);
  return picked;
}

}  // namespace

int64_t UnixSeconds(DateTime time) {
  // Drops the fraction of a second; the throttles count in whole seconds.
  return (time.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

LevelStore::LevelStore(Database& database, int64_t maxLevelsPerCreator)
    : database_(database), maxLevelsPerCreator_(maxLevelsPerCreator) {}

// The reads query in the transaction and build their JSON after it, so that
// the connection goes back to the pool for the next request sooner.

Json LevelStore::RandomLevels() const { return LevelList(database_.Read(SampleLevels)); }

Json LevelStore::RankLevels(RankWindow window, DateTime now) const {
  // The all-time ranking sorts by the total stored on the level, while the other windows add up
  // single votes.
  if (window == RankWindow::AllTime) {
    return LevelList(database_.Read([&](Session& session) {
      return session.Query(LevelSelect("ORDER BY total_like DESC, id DESC LIMIT ?"), {static_cast<int64_t>(kRankRows)});
    }));
  }
  const int64_t day = TimeSpan::TicksPerDay;
  // The remainder is the time since midnight, so `today` is the start of the current UTC day.
  const int64_t today = now.Ticks() - now.Ticks() % day;
  int64_t from = today;
  // The upper bound is exclusive, so one tick is added to let a vote cast at this very instant
  // count.
  int64_t to = now.Ticks() + 1;
  switch (window) {
    case RankWindow::Yesterday:
      from = today - day;
      // Yesterday ends where today begins, so a vote at midnight belongs to one of the two days
      // only.
      to = today;
      break;
    case RankWindow::Week:
      // A rolling span of seven times 24 hours back from now, not a calendar week; the month below
      // is likewise thirty such days.
      from = now.Ticks() - 7 * day;
      break;
    case RankWindow::Month:
      from = now.Ticks() - 30 * day;
      break;
    default:
      break;
  }
  return LevelList(database_.Read([&](Session& session) {
    // Three likes and one dislike inside the window score 2. Levels with no votes in it drop out
    // through the join, those at 0 or below through the score test, and ties go to the higher id.
    // A player has one vote row for a level, so a changed vote counts at the time of its last
    // change.
    return session.Query(LevelSelect("JOIN (SELECT level_id, SUM(vote) AS score FROM votes "
                                     "WHERE voted_at >= ? AND voted_at < ? GROUP BY level_id) AS window_votes "
                                     "ON window_votes.level_id = levels.id WHERE window_votes.score > 0 "
                                     "ORDER BY window_votes.score DESC, levels.id DESC LIMIT ?"),
                         {from, to, static_cast<int64_t>(kRankRows)});
  }));
}

std::optional<Json> LevelStore::LevelById(int32_t id) const {
  return First(database_.Read([&](Session& session) {
                 return session.Query(LevelSelect("WHERE id = ?"), {static_cast<int64_t>(id)});
               }),
               LevelJson);
}

Json LevelStore::LevelsByIds(const std::vector<int32_t>& ids) const {
  return LevelList(database_.Read([&](Session& session) {
    const std::string one = LevelSelect("WHERE id = ?");
    Rows found;
    // One query for each id keeps the order of the request, which a single IN would not promise.
    // Unknown ids are skipped and an id given twice comes back twice.
    for (const int32_t id : ids) {
      Rows rows = session.Query(one, {static_cast<int64_t>(id)});
      if (rows.empty()) continue;
      // The column names are taken from the first level found; later results add only their row.
      if (found.columns.empty()) found.columns = std::move(rows.columns);
      found.rows.push_back(std::move(rows.rows[0]));
    }
    return found;
  }));
}

// `clause` needs exactly two places, the value first and the row limit second.
Json LevelStore::LevelsWhere(const std::string& clause, const Value& value) const {
  return LevelList(database_.Read([&](Session& session) {
    return session.Query(LevelSelect(clause), {value, static_cast<int64_t>(kCreatorLevels)});
  }));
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
  return database_.Read([&](Session& session) {
    // Only asks whether the rule has room and counts nothing, so it can run in a read transaction.
    return ThrottleAllows(session, sender.playerKey, kUploadRule, UnixSeconds(now));
  });
}

bool LevelStore::GridTaken(const std::string& gridHash, int32_t ownId) const {
  return database_.Read([&](Session& session) {
    // For a new upload `ownId` is 0, which this code never treats as an existing level, so no row
    // is exempted.
    return !session.Query("SELECT 1 FROM levels WHERE grid_hash = ? AND id <> ?", {gridHash, int64_t{ownId}}).empty();
  });
}

// Stores the level string, digest and record from the verified level, not those the client sent,
// and returns the row as it stands afterwards. Id 0 inserts, a positive id replaces a level of the
// same creator.
Json LevelStore::AddLevel(const NetLevelData& upload, const VerifiedLevel& verified, const Sender& sender,
                          DateTime now) {
  const std::string creatorId = upload.CreatorId.value_or("");
  Rows stored;
  // Two uploads of one grid can both pass GridTaken before either is written. The unique digest
  // then stops the second, which is reported with the same code as the earlier check.
  try {
    stored = database_.Write([&](Session& session) {
      Throttle(session, sender, kUploadRule, now);
      const int64_t nowTicks = now.Ticks();
      const Value creator = upload.Creator ? Value(*upload.Creator) : Value(nullptr);
      int64_t id = upload.Id;
      if (id > 0) {
        const Rows owner = session.Query("SELECT creator_id FROM levels WHERE id = ?", {id});
        // A level that does not exist and one owned by somebody else get the same refusal.
        if (owner.empty() || owner.Text(0, 0) != creatorId) throw WireError(codes::kCreatorIdVerifyFailed);
        // Likes, plays and the creator id are not touched, so a replaced level keeps its standing.
        session.Execute(
            "UPDATE levels SET title = ?, level_str = ?, grid_hash = ?, creator = ?, creat_time = ?, "
            "modify_time = ?, upload_time = ?, record = ?, verified_steps = ? WHERE id = ?",
            {upload.Title, verified.levelStr, verified.gridHash, creator, upload.CreatTime.Ticks(),
             upload.ModifyTime.Ticks(), nowTicks, verified.record, static_cast<int64_t>(verified.steps), id});
        session.Execute("UPDATE creators SET creator = ?, modify_time = ? WHERE creator_id = ?",
                        {creator, nowTicks, creatorId});
      } else {
        // The row must exist before the cap is tested. For a new creator the update below would
        // otherwise match nothing, and that is read as a full quota.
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
        // The game's records hold 32-bit ids, so a larger one is refused instead of being narrowed
        // to a wrong id.
        if (id > INT32_MAX) throw WireError(codes::kServerError);
      }
      // Read back within the transaction, so that the answer also carries columns not set here,
      // such as counters and weight.
      return session.Query(LevelSelect("WHERE id = ?"), {id});
    });
  } catch (const DatabaseError& e) {
    // The only unique column an upload can collide on is the grid's digest.
    if (e.constraint()) throw WireError(codes::kLevelStrRepeated);
    // Other database failures are passed on to the caller unchanged.
    throw;
  }
  return LevelJson(stored, 0);
}

bool LevelStore::AddLike(int32_t levelId, int32_t change, const Sender& sender, DateTime now) {
  return ChangeLevel(database_, levelId, sender, kVoteRule, now, [&](Session& session, int64_t id,
                                                                      const std::string& creatorId) {
    const Rows current =
        session.Query("SELECT vote FROM votes WHERE player_key = ? AND level_id = ?", {sender.playerKey, id});
    // A player without a row for this level counts as having no vote, the same as a stored 0.
    const int64_t before = current.empty() ? 0 : current.Int(0, 0);
    // The vote stays within -1, 0 and 1: -1 with a change of 2 becomes 1, and 1 with a change of 1
    // stays 1. In the second case the early return also leaves the time of the vote as it was.
    const int64_t after = std::clamp<int64_t>(before + change, -1, 1);
    if (after == before) return;
    // A withdrawn vote is kept as a row with 0, which adds nothing to the window sums.
    session.Execute(
        "INSERT INTO votes (player_key, level_id, vote, voted_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (player_key, level_id) DO UPDATE SET vote = excluded.vote, voted_at = excluded.voted_at",
        {sender.playerKey, id, after, now.Ticks()});
    // The comparisons count as 0 or 1. Going from -1 to 1 gives likes +1 and dislikes -1, so the
    // total rises by 2; going from 1 to 0 gives likes -1 and the total falls by 1.
    const int64_t likes = (after == 1) - (before == 1);
    const int64_t dislikes = (after == -1) - (before == -1);
    session.Execute(
        "UPDATE levels SET like_count = like_count + ?, dislike_count = dislike_count + ?, "
        "total_like = total_like + ? WHERE id = ?",
        {likes, dislikes, likes - dislikes, id});
    // The creator gets the same differences, which keeps the creator's sums in step with the
    // levels without adding them up again.
    session.Execute(
        "UPDATE creators SET like_count = like_count + ?, dislike_count = dislike_count + ?, "
        "total_like = total_like + ? WHERE creator_id = ?",
        {likes, dislikes, likes - dislikes, creatorId});
  });
}

bool LevelStore::AddPlay(int32_t levelId, const Sender& sender, DateTime now) {
  return ChangeLevel(database_, levelId, sender, kPlayRule, now, [&](Session& session, int64_t id, const std::string&) {
    // Execute returns the number of rows written. A player's second play meets the existing row
    // and gives 0, so it is not counted.
    if (session.Execute("INSERT INTO plays (player_key, level_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
                        {sender.playerKey, id}) > 0) {
      session.Execute("UPDATE levels SET play_count = play_count + 1 WHERE id = ?", {id});
      // Has to follow the count update, since it computes from the stored counts. With 20 plays
      // and 5 passes, once 20 reaches the minimum, it gives (150 + 10) / 20 = 8: adding half the
      // plays rounds 7.5 to the nearest whole number. Below the minimum the value is 0.
      session.Execute(kUpdateHard, {kHardMinPlays, id});
    }
  });
}

bool LevelStore::AddPass(int32_t levelId, const Sender& sender, DateTime now) {
  return ChangeLevel(database_, levelId, sender, kPlayRule, now, [&](Session& session, int64_t id, const std::string&) {
    // A repeated pass stops here, before any count is touched.
    if (session.Execute("INSERT INTO passes (player_key, level_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
                        {sender.playerKey, id}) == 0) {
      return;
    }
    // A pass without a play counts the play too, so the pass rate stays at most 1.
    const int64_t newPlay = session.Execute(
        "INSERT INTO plays (player_key, level_id) VALUES (?, ?) ON CONFLICT DO NOTHING", {sender.playerKey, id});
    // `newPlay` is 1 when the pass also created the play row and 0 when the play was counted
    // before, so the play is never added twice.
    session.Execute("UPDATE levels SET pass_count = pass_count + 1, play_count = play_count + ? WHERE id = ?",
                    {newPlay, id});
    session.Execute(kUpdateHard, {kHardMinPlays, id});
  });
}

bool LevelStore::AddRecordFail(int32_t levelId, int32_t fail, const Sender& sender, DateTime now) {
  return ChangeLevel(database_, levelId, sender, kRecordFailRule, now, [&](Session& session, int64_t id,
                                                                            const std::string&) {
    const Rows current =
        session.Query("SELECT failed FROM record_fails WHERE player_key = ? AND level_id = ?", {sender.playerKey, id});
    const int64_t before = current.empty() ? 0 : current.Int(0, 0);
    // A player's mark is 0 or 1, so taking back a mark that was never set changes nothing and
    // cannot pull the level's counter below the marks it counts.
    const int64_t after = std::clamp<int64_t>(before + fail, 0, 1);
    if (after == before) return;
    session.Execute(
        "INSERT INTO record_fails (player_key, level_id, failed) VALUES (?, ?, ?) "
        "ON CONFLICT (player_key, level_id) DO UPDATE SET failed = excluded.failed",
        {sender.playerKey, id, after});
    // The difference is 1 or -1 here, because equal values have returned already.
    session.Execute("UPDATE levels SET record_fail = record_fail + ? WHERE id = ?", {after - before, id});
  });
}

Json LevelStore::Collections() const {
  struct Collection {
    std::string title;
    std::string titleEn;
    Rows levels;
  };
  // Titles and levels are read in one transaction, one query for each collection, so they belong
  // to the same state of the database. The JSON is built after it ends.
  std::vector<Collection> collections = database_.Read([](Session& session) {
    const Rows rows = session.Query("SELECT id, title, title_en FROM collections ORDER BY position, id");
    const std::string levels =
        LevelSelect("JOIN collection_levels ON collection_levels.level_id = levels.id "
                    "WHERE collection_levels.collection_id = ? ORDER BY collection_levels.position");
    std::vector<Collection> read;
    for (size_t c = 0; c < rows.size(); ++c) {
      // A missing English title becomes an empty text. A collection without levels is kept and
      // later shows an empty list.
      read.push_back({rows.Text(c, 1), rows.OptionalText(c, 2).value_or(""), session.Query(levels, {rows.Int(c, 0)})});
    }
    return read;
  });
  Json list = Json::array();
  for (Collection& collection : collections) {
    Json json;
    json["title"] = collection.title;
    json["title_EN"] = collection.titleEn;
    json["levelDatas"] = LevelList(std::move(collection.levels));
    list.push_back(std::move(json));
  }
  return list;
}

std::optional<Json> LevelStore::Comments(int32_t levelId) const {
  // The optional tells an unknown level, answered as no data, from a level without comments,
  // answered with an empty list.
  std::optional<Rows> rows = database_.Read([&](Session& session) -> std::optional<Rows> {
    if (!LevelExists(session, levelId)) return std::nullopt;
    return NewestComments(session, levelId);
  });
  if (!rows) return std::nullopt;
  return CommentList(std::move(*rows));
}

// The stored time is the server's `now`; the time in the client's comment is not used.
std::optional<Json> LevelStore::AddComment(const CommentItem& comment, const Sender& sender, DateTime now) {
  Rows rows;
  const bool found = ChangeLevel(database_, comment.LevelId, sender, kCommentRule, now,
                                 [&](Session& session, int64_t id, const std::string&) {
                                   const Value player = comment.Player ? Value(*comment.Player) : Value(nullptr);
                                   session.Execute(
                                       "INSERT INTO comments (level_id, player_id, player, content, time) "
                                       "VALUES (?, ?, ?, ?, ?)",
                                       {id, comment.PlayerId.value_or(""), player, comment.Content.value_or(""),
                                        now.Ticks()});
                                   // Queried in the same transaction as the insert, so the list
                                   // contains the new comment.
                                   rows = NewestComments(session, comment.LevelId);
                                 });
  if (!found) return std::nullopt;
  return CommentList(std::move(rows));
}

Json LevelStore::CreatorRanking(CreatorRank rank) const {
  // Both orders break ties by the higher id, so that equal creators keep a stable place.
  const char* order = rank == CreatorRank::TotalLike ? "ORDER BY total_like DESC, id DESC LIMIT ?"
                                                     : "ORDER BY level_count DESC, id DESC LIMIT ?";
  return List(database_.Read([&](Session& session) {
                return session.Query(std::string(kCreatorColumns) + order, {static_cast<int64_t>(kRankRows)});
              }),
              CreatorJson);
}

std::optional<Json> LevelStore::CreatorScoreOf(const std::string& creatorId) const {
  return First(database_.Read([&](Session& session) {
                 return session.Query(std::string(kCreatorColumns) + "WHERE creator_id = ?", {creatorId});
               }),
               CreatorJson);
}

Json LevelStore::PlayerRanking() const {
  return List(database_.Read([](Session& session) {
                return session.Query(std::string(kPlayerColumns) + "ORDER BY passed_level_count DESC, id DESC LIMIT ?",
                                     {static_cast<int64_t>(kRankRows)});
              }),
              PlayerJson);
}

std::optional<Json> LevelStore::PlayerScoreOf(const std::string& playerId) const {
  return First(database_.Read([&](Session& session) {
                 return session.Query(std::string(kPlayerColumns) + "WHERE player_id = ?", {playerId});
               }),
               PlayerJson);
}

void LevelStore::SetPassedLevelCount(const PlayerScore& score, const Sender& sender, DateTime now) {
  database_.Write([&](Session& session) {
    // COALESCE turns the null of an empty table into 0, so the limit is then the slack alone.
    const Rows newest = session.Query("SELECT COALESCE(MAX(id), 0) FROM levels");
    // The highest id is at least the number of levels present, gaps included. With a newest id of
    // 120 the count may reach 120 plus the slack. The test runs before the throttle, so a refused
    // count does not use up a request.
    if (score.PassedLevelCount > newest.Int(0, 0) + kPassedCountSlack) throw WireError(codes::kBadField);
    Throttle(session, sender, kScoreRule, now);
    const Value player = score.Player ? Value(*score.Player) : Value(nullptr);
    // The new count replaces the old one even when it is lower; the count of watched ads is not
    // part of the statement and stays as it is.
    session.Execute(
        "INSERT INTO players (player_id, player, passed_level_count, modify_time) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (player_id) DO UPDATE SET player = excluded.player, "
        "passed_level_count = excluded.passed_level_count, modify_time = excluded.modify_time",
        {score.PlayerId.value_or(""), player, static_cast<int64_t>(score.PassedLevelCount), now.Ticks()});
  });
}

// The name is copied into creators, levels and comments, so all of them are rewritten in one
// transaction; leaving one out would show the old name there.
void LevelStore::ChangeName(const std::string& playerId, const std::string& name, const Sender& sender, DateTime now) {
  database_.Write([&](Session& session) {
    Throttle(session, sender, kNameRule, now);
    // Creates the player when there is none yet. The updates below only touch rows that exist, so
    // a player without levels does not become a creator.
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
  return database_.Write([&](Session& session) {
    // The key is the bare player id, without the prefix used in the sender's key, and one row for
    // each player means repeated calls do not raise the count.
    session.Execute(
        "INSERT INTO presence (player_key, last_seen) VALUES (?, ?) "
        "ON CONFLICT (player_key) DO UPDATE SET last_seen = excluded.last_seen",
        {playerId, now.Ticks()});
    return CountOnline(session, now);
  });
}

int64_t LevelStore::OnlineCount(DateTime now) const {
  // Counts without recording anybody, so asking for the number does not make the asker online.
  return database_.Read([&](Session& session) { return CountOnline(session, now); });
}

}  // namespace leapgrid::services::levels
