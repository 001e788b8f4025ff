/*
 * Turns the level server's JSON into level records. Text is parsed first, then each object goes
 * through NetLevelData into a MapData, and the server's counts are added. Failures become null or
 * nullopt plus, with one exception, a log line, so callers have to test the result.
 */
#include "browse/level_answers.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "level/level_format_error.h"
#include "level/map_data.h"
#include "level/net_level_data.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"

namespace leapgrid {

void ReadServerCounts(const nlohmann::json& answer, MapData& level) {
  if (!answer.is_object()) return;
  for (auto [key, field] : {std::pair{"PlayCount", &MapData::playCount}, std::pair{"PassCount", &MapData::passCount}}) {
    // A missing or non-integer value, such as "12" in quotes, leaves the field unchanged.
    if (auto it = answer.find(key); it != answer.end() && it->is_number_integer()) level.*field = it->get<int32_t>();
  }
}

namespace {

std::shared_ptr<MapData> ToMapData(const nlohmann::json& j) {
  // Catching here keeps one broken level from ending the whole list in ReadLevels.
  try {
    const auto net = j.get<NetLevelData>();
    auto level = std::make_shared<MapData>();
    level->NetLevelDataToMapData(net);
    ReadServerCounts(j, *level);
    return level;
  } catch (const std::exception& e) {
    log::Error(fmt::format("A level from the server cannot be read: {}", e.what()));
    return nullptr;
  }
}

// The answer as JSON; discarded when it is not JSON or nests too deep.
nlohmann::json Parse(const std::string& json) {
  try {
    return ParseJsonText(json, "a level answer");
  } catch (const JsonTextError&) {
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
}

}  // namespace

std::shared_ptr<MapData> ReadLevel(const std::string& json) {
  const nlohmann::json j = Parse(json);
  if (j.is_discarded() || !j.is_object()) {
    // A blank answer returns null without this log line.
    if (json.find_first_not_of(" \t\r\n") != std::string::npos) log::Error("The server's answer is not a level");
    return nullptr;
  }
  return ToMapData(j);
}

std::optional<std::vector<std::shared_ptr<MapData>>> ReadLevels(const std::string& json) {
  const nlohmann::json j = Parse(json);
  // Nullopt means an unusable answer; "[]" gives an empty list instead.
  if (j.is_discarded() || !j.is_array()) {
    log::Error("The server's answer is not a list of levels");
    return std::nullopt;
  }
  std::vector<std::shared_ptr<MapData>> levels;
  levels.reserve(j.size());
  for (const auto& entry : j) {
    // Skipped entries leave no gap, so positions may differ from the answer's: the third entry
    // becomes the second if one before it is broken.
    if (auto level = ToMapData(entry)) levels.push_back(std::move(level));
  }
  return levels;
}

}  // namespace leapgrid
