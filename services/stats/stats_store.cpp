/*
 * Keeps online players, redeem codes and web leaderboards in the database. The methods run their
 * SQL inside one Read or Write call and hold nothing in memory, so the tables are the shared
 * state. Times are stored as ticks, and the caller passes in the current time. Checking a code
 * takes two calls: AllowCodeCheck first, then Redeem, which does not throttle by itself.
 */
#include "services/stats/stats_store.h"

#include <stdexcept>

#include "platform/base/secure_random.h"
#include "services/common/throttle.h"

namespace leapgrid::services::stats {
namespace {


constexpr ThrottleRule kCodeChecks{"promocode_check", 30, 600};

// An absent limit is stored as null, which Redeem and Codes read as no bound; a 0 would be a real
// limit.
Value OptionalInt(const std::optional<int64_t>& value) { return value ? Value(*value) : Value(nullptr); }

}  // namespace

// An installation has one row per application, and registering again just moves its last_seen
// forward to the new time.
void StatsStore::MarkOnline(const std::string& appId, const std::string& playerId, DateTime now) {
  database_.Write([&](Session& session) {
    session.Execute(
        "INSERT INTO online_players (app_id, player_id, last_seen) VALUES (?, ?, ?) "
        "ON CONFLICT (app_id, player_id) DO UPDATE SET last_seen = excluded.last_seen",
        {appId, playerId, now.Ticks()});
  });
}

// The edge of the window counts: with 60 seconds at 12:00:00, a last_seen of 11:59:00 is included
// and one tick earlier is not. Older rows are passed over, not deleted.
int64_t StatsStore::OnlineCount(const std::string& appId, DateTime now, TimeSpan window) {
  return database_.Read([&](Session& session) {
    return session
        .Query("SELECT COUNT(*) FROM online_players WHERE app_id = ? AND last_seen >= ?", {appId, (now - window).Ticks()})
        .Int(0, 0);
  });
}

void StatsStore::MakeCode(const PromoCode& code, DateTime now) {
  if (code.code.empty()) throw std::invalid_argument("a redeem code cannot be empty");
  if (code.content.empty()) throw std::invalid_argument("a redeem code needs a content text");
  // No limit at all is allowed. A limit of 0 would make the code used up from the start, as Redeem
  // compares uses >= max_uses.
  if (code.maxUses && *code.maxUses < 1) throw std::invalid_argument("a use limit must be at least 1");
  try {
    database_.Write([&](Session& session) {
      // uses and revoked are left out and start at the table's default of 0, whatever the
      // PromoCode passed in holds.
      session.Execute(
          "INSERT INTO promo_codes (code, app_id, content, max_uses, expires_at, created_at) "
          "VALUES (?, ?, ?, ?, ?, ?)",
          {code.code, code.appId ? Value(*code.appId) : Value(nullptr), code.content, OptionalInt(code.maxUses),
           code.expiresAt ? Value(code.expiresAt->Ticks()) : Value(nullptr), now.Ticks()});
    });
  } catch (const DatabaseError& e) {
    // The primary key on code finds the duplicate, so no lookup is needed beforehand. Other
    // database errors pass through unchanged.
    if (e.constraint()) throw std::invalid_argument("the redeem code " + code.code + " exists already");
    throw;
  }
}

// The row stays in the table, so its redemptions keep their code and MakeCode cannot issue the
// same code again.
bool StatsStore::RevokeCode(const std::string& code) {
  return database_.Write([&](Session& session) {
    return session.Execute("UPDATE promo_codes SET revoked = 1 WHERE code = ?", {code}) > 0;
  });
}

std::vector<PromoCode> StatsStore::Codes() {
  return database_.Read([](Session& session) {
    std::vector<PromoCode> codes;
    const Rows rows = session.Query(
        "SELECT code, app_id, content, max_uses, uses, expires_at, revoked FROM promo_codes ORDER BY code");
    for (size_t i = 0; i < rows.size(); ++i) {
      PromoCode code;
      code.code = rows.Text(i, 0);
      code.appId = rows.OptionalText(i, 1);
      code.content = rows.Text(i, 2);
      // Null has to be tested before reading, so that an unlimited code comes back as nullopt and
      // not as a number.
      if (!rows.IsNull(i, 3)) code.maxUses = rows.Int(i, 3);
      code.uses = rows.Int(i, 4);
      if (!rows.IsNull(i, 5)) code.expiresAt = DateTime(rows.Int(i, 5), DateTimeKind::Utc);
      code.revoked = rows.Int(i, 6) != 0;
      codes.push_back(std::move(code));
    }
    return codes;
  });
}

bool StatsStore::AllowCodeCheck(const std::string& playerKey, DateTime now) {
  return database_.Write([&](Session& session) {
    // The throttle is given whole seconds, so the ticks are divided down first.
    return ThrottleCount(session, playerKey, kCodeChecks, now.Ticks() / TimeSpan::TicksPerSecond);
  });
}

RedeemResult StatsStore::Redeem(const std::string& appId, const std::string& code, const std::string& playerKey,
                                DateTime now) {
  // The checks and both writes share one Write call, so the use count and the redemption rows are
  // changed together.
  return database_.Write([&](Session& session) -> RedeemResult {
    const Rows rows = session.Query(
        "SELECT app_id, content, max_uses, uses, expires_at, revoked FROM promo_codes WHERE code = ?", {code});
    // An empty result means Unknown, the default outcome. The caller therefore cannot tell a
    // missing code from a revoked, expired or foreign one.
    if (rows.empty()) return {};
    const std::optional<std::string> forApp = rows.OptionalText(0, 0);
    // The expiry moment itself is already too late: a code that expires at tick 1000 works at 999
    // and not at 1000.
    const bool expired = !rows.IsNull(0, 4) && now.Ticks() >= rows.Int(0, 4);
    if ((forApp && *forApp != appId) || rows.Int(0, 5) != 0 || expired) return {};
    // With max_uses 3, a code at 2 uses is granted and goes to 3; the next check finds 3 >= 3 and
    // is refused.
    const bool usedUp = !rows.IsNull(0, 2) && rows.Int(0, 3) >= rows.Int(0, 2);
    // An earlier redemption is looked up by code and player key alone, so a code valid for several
    // applications still pays an installation once.
    if (usedUp || !session.Query("SELECT 1 FROM promo_redemptions WHERE code = ? AND player_key = ?", {code, playerKey})
                       .empty()) {
      return {Redemption::Refused, {}};
    }
    session.Execute("INSERT INTO promo_redemptions (code, player_key, redeemed_at) VALUES (?, ?, ?)",
                    {code, playerKey, now.Ticks()});
    session.Execute("UPDATE promo_codes SET uses = uses + 1 WHERE code = ?", {code});
    return {Redemption::Granted, rows.Text(0, 1)};
  });
}

Leaderboard StatsStore::MakeLeaderboard(DateTime now) {
  // The two codes are drawn separately, so knowing the public one does not help to write to the
  // board.
  Leaderboard board{SecureRandomHex(12), SecureRandomHex(16)};
  database_.Write([&](Session& session) {
    session.Execute("INSERT INTO leaderboards (public_code, private_code, created_at) VALUES (?, ?, ?)",
                    {board.publicCode, board.privateCode, now.Ticks()});
  });
  return board;
}

// Oldest board first. The private codes are included, so whoever sees this list can write to the
// boards.
std::vector<Leaderboard> StatsStore::Leaderboards() {
  return database_.Read([](Session& session) {
    std::vector<Leaderboard> boards;
    const Rows rows = session.Query("SELECT public_code, private_code FROM leaderboards ORDER BY created_at");
    for (size_t i = 0; i < rows.size(); ++i) boards.push_back({rows.Text(i, 0), rows.Text(i, 1)});
    return boards;
  });
}

std::optional<std::string> StatsStore::PublicCodeOf(const std::string& privateCode) {
  return database_.Read([&](Session& session) -> std::optional<std::string> {
    const Rows rows = session.Query("SELECT public_code FROM leaderboards WHERE private_code = ?", {privateCode});
    if (rows.empty()) return std::nullopt;
    return rows.Text(0, 0);
  });
}

// The WHERE clause makes an update need a strictly higher score. Against a stored 500, a new 400
// or 500 changes nothing and 501 replaces score, seconds, text and time. The result is true in
// these cases alike.
bool StatsStore::AddEntry(const std::string& privateCode, const LeaderboardEntry& entry) {
  return database_.Write([&](Session& session) {
    const Rows board = session.Query("SELECT public_code FROM leaderboards WHERE private_code = ?", {privateCode});
    if (board.empty()) return false;
    session.Execute(
        "INSERT INTO leaderboard_entries (public_code, name, score, seconds, text, added_at) VALUES (?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (public_code, name) DO UPDATE SET score = excluded.score, seconds = excluded.seconds, "
        "text = excluded.text, added_at = excluded.added_at WHERE excluded.score > leaderboard_entries.score",
        {board.Text(0, 0), entry.name, entry.score, entry.seconds, entry.text, entry.addedAt.Ticks()});
    return true;
  });
}

std::optional<std::vector<LeaderboardEntry>> StatsStore::Entries(const std::string& publicCode) {
  return database_.Read([&](Session& session) -> std::optional<std::vector<LeaderboardEntry>> {
    // Tells an unknown board, nullopt, from a board without entries, which gives an empty list.
    if (session.Query("SELECT 1 FROM leaderboards WHERE public_code = ?", {publicCode}).empty()) return std::nullopt;
    // Among equal scores the earlier entry ranks higher. This holds because AddEntry leaves
    // added_at alone when a score is merely repeated.
    const Rows rows = session.Query(
        "SELECT name, score, seconds, text, added_at FROM leaderboard_entries WHERE public_code = ? "
        "ORDER BY score DESC, added_at ASC, name ASC",
        {publicCode});
    std::vector<LeaderboardEntry> entries;
    for (size_t i = 0; i < rows.size(); ++i) {
      entries.push_back({rows.Text(i, 0), rows.Int(i, 1), rows.Int(i, 2), rows.Text(i, 3),
                         DateTime(rows.Int(i, 4), DateTimeKind::Utc)});
    }
    return entries;
  });
}

}  // namespace leapgrid::services::stats
