/*
 * Writes leaderboard entries as pipe-separated lines or as JSON. Both forms escape name and text
 * and leave score, seconds and date as they are.
 */
#include "services/stats/dreamlo_format.h"

#include <nlohmann/json.hpp>

#include "platform/net/url_escape.h"

namespace leapgrid::services::stats {

// Escaping comes before joining, so the separators themselves stay plain.
std::string PipeLine(const LeaderboardEntry& entry) {
  return EscapeQueryValue(entry.name) + "|" + std::to_string(entry.score) + "|" + std::to_string(entry.seconds) + "|" +
         EscapeQueryValue(entry.text) + "|" + entry.addedAt.ToString() + "\n";
}

std::string PipeBoard(const std::vector<LeaderboardEntry>& entries) {
  std::string text;
  for (const LeaderboardEntry& entry : entries) text += PipeLine(entry);
  return text;
}

std::string JsonBoard(const std::vector<LeaderboardEntry>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const LeaderboardEntry& entry : entries) {
    list.push_back({{"name", EscapeQueryValue(entry.name)},
                    {"score", std::to_string(entry.score)},
                    {"seconds", std::to_string(entry.seconds)},
                    {"text", EscapeQueryValue(entry.text)},
                    {"date", entry.addedAt.ToString()}});
  }
  // The shape depends on the count: null for no entries, a bare object under "entry" for one, an
  // array for two or more. Readers have to handle all three.
  nlohmann::json leaderboard = nullptr;
  if (list.size() == 1) leaderboard = {{"entry", list[0]}};
  if (list.size() > 1) leaderboard = {{"entry", list}};
  return nlohmann::json{{"dreamlo", {{"leaderboard", leaderboard}}}}.dump();
}

}  // namespace leapgrid::services::stats
