/*
 * Stores batches of events and counts them by day. A row is identified by app, installation and
 * sequence number, which is what makes resending a batch harmless.
 */
#include "services/stats/analytics_store.h"

namespace leapgrid::services::stats {

int64_t AnalyticsStore::Add(const std::string& appId, const std::string& installation,
                            const std::vector<AnalyticsEvent>& events, DateTime now) {
  return database_.Write([&](Session& session) {
    int64_t added = 0;
    for (const AnalyticsEvent& event : events) {
      const int64_t ticks = event.time.Ticks();
      // A row already present adds 0 to the sum and keeps its first content. The day is the
      // event's own time cut to midnight, so an event at day 2.5 is filed under day 2 however late
      // it arrives.
      added += session.Execute(
          "INSERT INTO analytics_events (app_id, installation, seq, event, value, day, received_at) "
          "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (app_id, installation, seq) DO NOTHING",
          {appId, installation, event.seq, event.event, event.value, ticks - ticks % TimeSpan::TicksPerDay,
           now.Ticks()});
    }
    return added;
  });
}

std::vector<AnalyticsCount> AnalyticsStore::Counts() {
  return database_.Read([](Session& session) {
    std::vector<AnalyticsCount> counts;
    const Rows rows = session.Query(
        "SELECT day, event, value, COUNT(*) FROM analytics_events GROUP BY day, event, value "
        "ORDER BY day DESC, event, value");
    for (size_t i = 0; i < rows.size(); ++i) {
      // Turns the stored midnight ticks back into a UTC date.
      counts.push_back({DateTime(rows.Int(i, 0), DateTimeKind::Utc), rows.Text(i, 1), rows.Text(i, 2), rows.Int(i, 3)});
    }
    return counts;
  });
}

}  // namespace leapgrid::services::stats
