/*
 * Picks a house ad for a request and keeps daily tallies of what was filled and paid. Fill gathers
 * its candidates afresh from the levels and collections tables, counts a fill or a no-fill, and
 * returns one candidate at random. The tallies live in ad_counts, which Count writes and Counts
 * reads back. The store holds nothing between calls except its database reference.
 */
#include "services/stats/house_ad_store.h"

#include <openssl/rand.h>

namespace leapgrid::services::stats {
namespace {

// How many of the most liked levels take turns with the collections.
constexpr int64_t kPromotedLevels = 20;

// Rounds down to the start of the day, so one day's events share a row: ticks worth 2.75 days give
// 2 days.
int64_t DayOf(DateTime now) { return now.Ticks() - now.Ticks() % TimeSpan::TicksPerDay; }

// count must not be 0, since the remainder would be undefined; Fill returns earlier on an empty
// list. With 25 candidates, a drawn value of 57 gives index 7.
size_t RandomIndex(size_t count) {
  uint32_t value = 0;
  RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value);
  return value % count;
}

// A creative of `kind` for row `i` of `rows`, whose first columns are the id and the title.
HouseAdCreative Creative(const std::string& kind, const Rows& rows, size_t i) {
  HouseAdCreative creative;
  creative.kind = kind;
  creative.targetId = rows.Int(i, 0);
  creative.id = kind + "-" + std::to_string(creative.targetId);
  creative.title = rows.Text(i, 1);
  return creative;
}

}  // namespace

std::vector<HouseAdCreative> HouseAdStore::Candidates() {
  return database_.Read([](Session& session) {
    std::vector<HouseAdCreative> candidates;
    // The id breaks ties in likes, so equal levels at the cut-off are chosen the same way on each
    // call.
    const Rows levels = session.Query(
        "SELECT id, title, creator, like_count FROM levels ORDER BY like_count DESC, id LIMIT ?", {kPromotedLevels});
    for (size_t i = 0; i < levels.size(); ++i) {
      HouseAdCreative& creative = candidates.emplace_back(Creative("level", levels, i));
      creative.creator = levels.OptionalText(i, 2).value_or("");
      creative.likes = levels.Int(i, 3);
    }
    const Rows collections = session.Query("SELECT id, title FROM collections ORDER BY position, id");
    for (size_t i = 0; i < collections.size(); ++i) candidates.push_back(Creative("collection", collections, i));
    return candidates;
  });
}

std::optional<HouseAdCreative> HouseAdStore::Fill(const std::string& appId, const std::string& kind, DateTime now) {
  std::vector<HouseAdCreative> candidates;
  try {
    candidates = Candidates();
  } catch (const DatabaseError&) {
    // A statistics server without the level server's tables has nothing to promote.
  }
  // Also reached when the query threw, because candidates is then still empty.
  if (candidates.empty()) {
    Count(appId, kind, "nofill", now);
    return std::nullopt;
  }
  // Counted under the placement asked for, such as banner, not under the creative's own kind of
  // level or collection.
  Count(appId, kind, "fill", now);
  return candidates[RandomIndex(candidates.size())];
}

void HouseAdStore::CountReward(const std::string& appId, DateTime now) { Count(appId, "rewarded", "reward", now); }

// The first event of a day inserts a row with 1 and later ones add 1 to it. The conflict target
// has to match the primary key of ad_counts.
void HouseAdStore::Count(const std::string& appId, const std::string& kind, const std::string& event, DateTime now) {
  database_.Write([&](Session& session) {
    session.Execute(
        "INSERT INTO ad_counts (app_id, day, kind, event, count) VALUES (?, ?, ?, ?, 1) "
        "ON CONFLICT (app_id, day, kind, event) DO UPDATE SET count = ad_counts.count + 1",
        {appId, DayOf(now), kind, event});
  });
}

std::vector<AdCount> HouseAdStore::Counts() {
  return database_.Read([](Session& session) {
    std::vector<AdCount> counts;
    const Rows rows =
        session.Query("SELECT app_id, day, kind, event, count FROM ad_counts ORDER BY day DESC, app_id, kind, event");
    for (size_t i = 0; i < rows.size(); ++i) {
      counts.push_back({rows.Text(i, 0), DateTime(rows.Int(i, 1), DateTimeKind::Utc), rows.Text(i, 2), rows.Text(i, 3),
                        rows.Int(i, 4)});
    }
    return counts;
  });
}

}  // namespace leapgrid::services::stats
