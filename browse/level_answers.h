// Reading the level server's level answers into level records.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace leapgrid {

class MapData;

// One NetLevelData as JSON -> a level record; null (and a log line) for a
// blank answer, text that is not a level or a level string that is broken.
std::shared_ptr<MapData> ReadLevel(const std::string& json);
// The counts the level server adds to each level it sends ("PlayCount",
// "PassCount"), into `level` when present.
void ReadServerCounts(const nlohmann::json& answer, MapData& level);
// A JSON list of NetLevelData; null when the answer is not such a list.
// A broken level inside a readable list is skipped (and logged).
std::optional<std::vector<std::shared_ptr<MapData>>> ReadLevels(const std::string& json);

}  // namespace leapgrid
