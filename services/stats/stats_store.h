// StatsStore: what the statistics server keeps, over the services' Database.
//
// Online players: an installation counts as online for one refresh period
// after it registered. Redeem codes: made by the operator with a content
// text, optionally for one application, a use limit and an expiry; each
// installation redeems a code once (a second check by it is refused, so a
// reinstalled game cannot take the reward twice). Leaderboards: a public code
// to read and a private code to write, one entry per name keeping its best
// score (a lower score leaves the entry as it is).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "services/storage/database.h"

namespace leapgrid::services::stats {

struct PromoCode {
  std::string code;
  std::optional<std::string> appId;
  std::string content;
  std::optional<int64_t> maxUses;
  int64_t uses = 0;
  std::optional<DateTime> expiresAt;
  bool revoked = false;
};

enum class Redemption { Granted, Unknown, Refused };

struct RedeemResult {
  Redemption outcome = Redemption::Unknown;
  std::string content;  // when granted
};

struct LeaderboardEntry {
  std::string name;
  int64_t score = 0;
  int64_t seconds = 0;
  std::string text;
  DateTime addedAt;
};

struct Leaderboard {
  std::string publicCode;
  std::string privateCode;
};

class StatsStore {
 public:
  explicit StatsStore(Database& database) : database_(database) {}

  void MarkOnline(const std::string& appId, const std::string& playerId, DateTime now);
  int64_t OnlineCount(const std::string& appId, DateTime now, TimeSpan window);

  // Throws std::invalid_argument for an empty code or content, a code that
  // exists already, or a use limit below 1.
  void MakeCode(const PromoCode& code, DateTime now);
  // False when there is no such code.
  bool RevokeCode(const std::string& code);
  std::vector<PromoCode> Codes();
  // Counts one code check of `playerKey`; false once it checks too often
  // (guessing codes).
  bool AllowCodeCheck(const std::string& playerKey, DateTime now);
  // One check of `code` by the installation `playerKey` of `appId`.
  RedeemResult Redeem(const std::string& appId, const std::string& code, const std::string& playerKey, DateTime now);

  // A new board with fresh random codes.
  Leaderboard MakeLeaderboard(DateTime now);
  std::vector<Leaderboard> Leaderboards();
  // False when no board has that private code.
  bool AddEntry(const std::string& privateCode, const LeaderboardEntry& entry);
  // Best first; nullopt when no board has that public code.
  std::optional<std::vector<LeaderboardEntry>> Entries(const std::string& publicCode);
  std::optional<std::string> PublicCodeOf(const std::string& privateCode);

 private:
  Database& database_;
};

}  // namespace leapgrid::services::stats
