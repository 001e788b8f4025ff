// The replay record of a level: the physics steps at which jumps happened.
//
// Steps are counted from the moment the character starts moving; two jumps in
// one step are two equal entries. The tick text is the entries in decimal
// joined by single commas ("35,35,120"); an empty record is the empty text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "level/json_fields.h"

namespace leapgrid {

class MapRecord {
 public:
  std::vector<int32_t> tick;

  std::string ToString() const { return TickToStr(tick); }

  static std::string TickToStr(const std::vector<int32_t>& ticks);
  // Never fails: an empty or all-blank text gives no ticks; otherwise the text
  // is split at every comma (an empty piece counts as an entry) and entries are
  // read until the first one that is not a 32-bit integer, which is written to
  // the error log; the ticks before it are returned.
  static std::vector<int32_t> StrToTick(std::string_view text);

  bool operator==(const MapRecord&) const = default;
};

// JSON by field name: {"tick": [35, 35, 120]}.
LEAPGRID_JSON_FIELDS(MapRecord, "a replay record", tick)

}  // namespace leapgrid
