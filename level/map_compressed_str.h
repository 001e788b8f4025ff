// One built-in level as the level list keeps it: the level string and the tick
// text of its demonstration.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace leapgrid {

class MapCompressedStr {
 public:
  int32_t showIndex = 0;      // 1-based position in the built-in list
  std::string des;            // a note for the level's author; never shown
  std::string compressedStr;  // the level string
  std::string recordStr;      // the tick text, possibly empty

  bool operator==(const MapCompressedStr&) const = default;
};

void to_json(nlohmann::json& j, const MapCompressedStr& value);
void to_json(nlohmann::ordered_json& j, const MapCompressedStr& value);
void from_json(const nlohmann::json& j, MapCompressedStr& value);
void from_json(const nlohmann::ordered_json& j, MapCompressedStr& value);

}  // namespace leapgrid
