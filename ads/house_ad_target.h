// What a pressed house ad opens: the promoted level shown in the level
// browser as a found level (source Find: its picture, author, id, votes and
// comments, and play), or the collection panel with the promoted collection
// entered.
//
// Inside a level the player is first asked whether to leave it; in the
// editor nothing leaves the unsaved work: a tip names the level id to find
// later. A level the server no longer has gives "没有数据".
#pragma once

#include "ads/house_ad_view.h"

namespace leapgrid {

void OpenHouseAdTarget(const HouseAdCreative& creative);

}  // namespace leapgrid
