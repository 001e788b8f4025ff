#include "services/stats/house_ad_store.h"

#include <openssl/rand.h>

namespace leapgrid::services::stats {
namespace {

// How many of the most liked levels take turns with the collections.
constexpr int64_t kPromotedLevels = 20;

int64_t DayOf(DateTime now) { return now.Ticks() - now.Ticks() % TimeSpan::TicksPerDay; }

size_t RandomIndex(size_t count) {
  uint32_t value = 0;
  RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value);
  return value % count;
}

}  // namespace

std::vector<HouseAdCreative> HouseAdStore::Candidates() {
  std::vector<HouseAdCreative> candidates;
  database_.Read([&](Session& session) {
    const Rows levels = session.Query(
        "SELECT id, title, creator, like_count FROM levels ORDER BY like_count DESC, id LIMIT ?", {kPromotedLevels});
    for (size_t i = 0; i < levels.size(); ++i) {
      HouseAdCreative creative;
      creative.kind = "level";
      creative.targetId = levels.Int(i, 0);
      creative.id = "level-" + std::to_string(creative.targetId);
      creative.title = levels.Text(i, 1);
      creative.creator = levels.OptionalText(i, 2).value_or("");
      creative.likes = levels.Int(i, 3);
      candidates.push_back(std::move(creative));
    }
    const Rows collections = session.Query("SELECT id, title FROM collections ORDER BY position, id");
    for (size_t i = 0; i < collections.size(); ++i) {
      HouseAdCreative creative;
      creative.kind = "collection";
      creative.targetId = collections.Int(i, 0);
      creative.id = "collection-" + std::to_string(creative.targetId);
      creative.title = collections.Text(i, 1);
      candidates.push_back(std::move(creative));
    }
  });
  return candidates;
}

std::optional<HouseAdCreative> HouseAdStore::Fill(const std::string& appId, const std::string& kind, DateTime now) {
  std::vector<HouseAdCreative> candidates;
  try {
    candidates = Candidates();
  } catch (const DatabaseError&) {
    // A statistics server without the level server's tables has nothing to promote.
  }
  if (candidates.empty()) {
    Count(appId, kind, "nofill", now);
    return std::nullopt;
  }
  Count(appId, kind, "fill", now);
  return candidates[RandomIndex(candidates.size())];
}

void HouseAdStore::CountReward(const std::string& appId, DateTime now) { Count(appId, "rewarded", "reward", now); }

void HouseAdStore::Count(const std::string& appId, const std::string& kind, const std::string& event, DateTime now) {
  database_.Write([&](Session& session) {
    session.Execute(
        "INSERT INTO ad_counts (app_id, day, kind, event, count) VALUES (?, ?, ?, ?, 1) "
        "ON CONFLICT (app_id, day, kind, event) DO UPDATE SET count = ad_counts.count + 1",
        {appId, DayOf(now), kind, event});
  });
}

std::vector<AdCount> HouseAdStore::Counts() {
  std::vector<AdCount> counts;
  database_.Read([&](Session& session) {
    const Rows rows =
        session.Query("SELECT app_id, day, kind, event, count FROM ad_counts ORDER BY day DESC, app_id, kind, event");
    for (size_t i = 0; i < rows.size(); ++i) {
      counts.push_back({rows.Text(i, 0), DateTime(rows.Int(i, 1), DateTimeKind::Utc), rows.Text(i, 2), rows.Text(i, 3),
                        rows.Int(i, 4)});
    }
  });
  return counts;
}

}  // namespace leapgrid::services::stats
