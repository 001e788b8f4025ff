// The operator's commands over the statistics server's tables: redeem codes
// web leaderboards and the house ad counts.
#include <fmt/format.h>

#include <optional>

#include "platform/base/date_time.h"
#include "services/app/commands.h"
#include "services/stats/analytics_store.h"
#include "services/stats/house_ad_store.h"
#include "services/stats/stats_store.h"

namespace leapgrid::services::app {

namespace {

// One option holder serves all the commands of this file. Each command fills just the fields it
// registered, so the listing commands use no more than the storage.
struct CodeOptions {
  StorageOptions storage;
  std::string code;
  std::string content;
  std::string app;
  // 0 means the option was left out. It cannot be typed, because the option's check takes positive
  // numbers only.
  int64_t maxUses = 0;
  std::string expires;
};

// Makes the one-line form that "promocode list" prints. A code limited to one use and redeemed
// once reads "ONCE  content=health:30  app=any  uses=1/1  expires=never". Unset optionals turn
// into the words any, unlimited and never, and the server test searches for this exact spacing.
std::string Describe(const stats::PromoCode& code) {
  return fmt::format("{}  content={}  app={}  uses={}{}  expires={}{}", code.code, code.content,
                     code.appId.value_or("any"), code.uses,
                     code.maxUses ? fmt::format("/{}", *code.maxUses) : std::string("/unlimited"),
                     code.expiresAt ? code.expiresAt->ToString() + " UTC" : std::string("never"),
                     code.revoked ? "  REVOKED" : "");
}

}  // namespace

void AddStatsCommands(CLI::App& app) {
  CLI::App* promocode = app.add_subcommand("promocode", "Redeem codes: make, list, revoke");
  promocode->require_subcommand(1);

  // Held by a shared pointer because parsing writes into these fields and the callback reads them
  // after this function has returned. The callback's captured copy keeps them alive.
  auto make = std::make_shared<CodeOptions>();
  CLI::App* makeCommand = promocode->add_subcommand("make", "Make a redeem code");
  make->storage.AddTo(*makeCommand);
  makeCommand->add_option("code", make->code, "The code players type")->required();
  makeCommand->add_option("--content", make->content,
                          "What the game grants, e.g. \"coin:100\", \"health:30\" or \"role:3\"")
      ->required();
  makeCommand->add_option("--app", make->app, "Only for this application id (default: every one)");
  makeCommand->add_option("--max-uses", make->maxUses, "Installations that may redeem it (default: no limit)")
      ->check(CLI::PositiveNumber);
  makeCommand->add_option("--expires", make->expires, "UTC date-time after which it is refused (MM/dd/yyyy HH:mm:ss)");
  makeCommand->callback([make] {
    stats::PromoCode code;
    code.code = make->code;
    code.content = make->content;
    // An option left out stays an unset optional and not an empty string, which is what Describe
    // tells apart when it prints "any".
    if (!make->app.empty()) code.appId = make->app;
    if (make->maxUses > 0) code.maxUses = make->maxUses;
    if (!make->expires.empty()) {
      // The date is parsed before the storage is opened, so a mistyped one ends the command
      // without a folder or database being created.
      const std::optional<DateTime> expires = DateTime::TryParse(make->expires);
      if (!expires) throw std::runtime_error("--expires is not a date-time: " + make->expires);
      // Marks the typed time as UTC, which the option's help promises and Describe prints behind
      // it.
      code.expiresAt = DateTime::SpecifyKind(*expires, DateTimeKind::Utc);
    }
    // The opened database is a temporary that lives to the end of this statement, just long enough
    // for the store that works on it. Keeping the store in a variable would need the database kept
    // in one too.
    stats::StatsStore(*make->storage.Open()).MakeCode(code, DateTime::UtcNow());
    fmt::print("made {}\n", code.code);
  });

  auto list = std::make_shared<CodeOptions>();
  CLI::App* listCommand = promocode->add_subcommand("list", "List every redeem code with its uses");
  list->storage.AddTo(*listCommand);
  listCommand->callback([list] {
    // The temporary database may be gone by the time the loop body runs, so the loop counts on
    // Codes() handing back a list that owns its rows.
    for (const stats::PromoCode& code : stats::StatsStore(*list->storage.Open()).Codes()) {
      fmt::print("{}\n", Describe(code));
    }
  });

  auto revoke = std::make_shared<CodeOptions>();
  CLI::App* revokeCommand = promocode->add_subcommand("revoke", "Refuse a redeem code from now on");
  revoke->storage.AddTo(*revokeCommand);
  revokeCommand->add_option("code", revoke->code, "The code")->required();
  revokeCommand->callback([revoke] {
    // A false result means there was no such code. It is turned into an error so that a mistyped
    // code makes the command fail instead of reporting success.
    if (!stats::StatsStore(*revoke->storage.Open()).RevokeCode(revoke->code)) {
      throw std::runtime_error("no redeem code " + revoke->code);
    }
    fmt::print("revoked {}\n", revoke->code);
  });

  CLI::App* leaderboard = app.add_subcommand("leaderboard", "Web leaderboards: make, list, entries");
  leaderboard->require_subcommand(1);
  auto boards = std::make_shared<CodeOptions>();
  CLI::App* makeBoard = leaderboard->add_subcommand("make", "Make a leaderboard; prints its public and private code");
  boards->storage.AddTo(*makeBoard);
  makeBoard->callback([boards] {
    const stats::Leaderboard board = stats::StatsStore(*boards->storage.Open()).MakeLeaderboard(DateTime::UtcNow());
    // The server test cuts both codes out of this text by the words "public " and "private " and
    // the line break, so a change of wording has to be made there too.
    fmt::print("public {}\nprivate {}\n", board.publicCode, board.privateCode);
  });
  auto listBoards = std::make_shared<CodeOptions>();
  CLI::App* listBoardsCommand = leaderboard->add_subcommand("list", "List the leaderboards (public and private code)");
  listBoards->storage.AddTo(*listBoardsCommand);
  listBoardsCommand->callback([listBoards] {
    for (const stats::Leaderboard& board : stats::StatsStore(*listBoards->storage.Open()).Leaderboards()) {
      fmt::print("public {}  private {}\n", board.publicCode, board.privateCode);
    }
  });
  auto entries = std::make_shared<CodeOptions>();
  CLI::App* entriesCommand = leaderboard->add_subcommand("entries", "List a leaderboard's entries, best first");
  entries->storage.AddTo(*entriesCommand);
  entriesCommand->add_option("public-code", entries->code, "The board's public code")->required();
  entriesCommand->callback([entries] {
    // An unknown board gives no value and is an error; a known board without entries gives an
    // empty list, prints nothing and succeeds.
    const auto found = stats::StatsStore(*entries->storage.Open()).Entries(entries->code);
    if (!found) throw std::runtime_error("no leaderboard " + entries->code);
    for (const stats::LeaderboardEntry& entry : *found) {
      fmt::print("{}  {}  {}s  {}  {} UTC\n", entry.name, entry.score, entry.seconds, entry.text,
                 entry.addedAt.ToString());
    }
  });

  CLI::App* ads = app.add_subcommand("ads", "House ads: counts");
  ads->require_subcommand(1);
  auto adCounts = std::make_shared<CodeOptions>();
  CLI::App* countsCommand =
      ads->add_subcommand("counts", "Fills, no-fills and rewards per application, day (UTC) and kind");
  adCounts->storage.AddTo(*countsCommand);
  countsCommand->callback([adCounts] {
    for (const stats::AdCount& count : stats::HouseAdStore(*adCounts->storage.Open()).Counts()) {
      // The date is the first ten characters of the printed day, as in "09/28/2022"; the cut drops
      // the time behind it.
      fmt::print("{}  {}  {}  {}  {}\n", count.day.ToString().substr(0, 10), count.appId, count.kind, count.event,
                 count.count);
    }
  });

  CLI::App* analytics = app.add_subcommand("analytics", "Analytics events: counts");
  analytics->require_subcommand(1);
  auto eventCounts = std::make_shared<CodeOptions>();
  CLI::App* eventsCommand = analytics->add_subcommand("counts", "Events per day (UTC), event and value");
  eventCounts->storage.AddTo(*eventsCommand);
  eventsCommand->callback([eventCounts] {
    for (const stats::AnalyticsCount& count : stats::AnalyticsStore(*eventCounts->storage.Open()).Counts()) {
      // Columns are day, event, value and count, for example "09/28/2022  level_pass  3  4".
      fmt::print("{}  {}  {}  {}\n", count.day.ToString().substr(0, 10), count.event, count.value, count.count);
    }
  });
}

}  // namespace leapgrid::services::app
