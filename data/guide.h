// Tutorial-tip flags, stored under "Guide". Each turns true once, when the
// player has seen and closed its hint, and goes back only through a reset.
#pragma once

#include "data/record_json.h"

namespace leapgrid {

struct Guide {
  bool healthTip = false;
  bool coinTip = false;
  bool recordTip = false;
  bool recordFirstTip = false;
  bool refreshRandomLevelsTip = false;
  // Until set, the random, own and collection level buttons are disabled.
  bool firstLevel = false;
  bool loginTip = false;
  bool firstSetLoginTip = false;
  bool creatorTip = false;
  bool setRecordTip = false;
  bool roleTip = false;

  bool operator==(const Guide&) const = default;
};

LEAPGRID_JSON_FIELDS(Guide, "Guide", healthTip, coinTip, recordTip, recordFirstTip, refreshRandomLevelsTip, firstLevel,
                     loginTip, firstSetLoginTip, creatorTip, setRecordTip, roleTip)

}  // namespace leapgrid
