// The web leaderboard's two answer formats, as the game's client reads them.
//
// Pipe: one line per entry, "name|score|seconds|text|date\n", the name and
// text URL-escaped, the date as MM/dd/yyyy HH:mm:ss (UTC).
// JSON: {"dreamlo": {"leaderboard": {"entry": ...}}} where "entry" is one
// object for one entry and an array for more; "leaderboard" is null for an
// empty board. Entries carry the same fields, the numbers as text.
#pragma once

#include <string>
#include <vector>

#include "services/stats/stats_store.h"

namespace leapgrid::services::stats {

std::string PipeLine(const LeaderboardEntry& entry);
std::string PipeBoard(const std::vector<LeaderboardEntry>& entries);
std::string JsonBoard(const std::vector<LeaderboardEntry>& entries);

}  // namespace leapgrid::services::stats
