// One built-in level as the level list keeps it: the level string and the tick
// text of its demonstration.
#pragma once

#include <cstdint>
#include <string>

#include "level/json_fields.h"

namespace leapgrid {

class MapCompressedStr {
 public:
  int32_t showIndex = 0;      // 1-based position in the built-in list
  std::string des;            // a note for the level's author; never shown
  std::string compressedStr;  // the level string
  std::string recordStr;      // the tick text, possibly empty

  bool operator==(const MapCompressedStr&) const = default;
};

LEAPGRID_JSON_FIELDS(MapCompressedStr, "a built-in level", showIndex, des, compressedStr, recordStr)

}  // namespace leapgrid
