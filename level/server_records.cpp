/*
 * Builds the game's collection from the server's, level by level in order; one malformed level
 * string throws and no collection is returned.
 */
#include "level/server_records.h"

namespace leapgrid {

Collection Collection::FromNet(const NetLevelCollection& net) {
  Collection collection;
  collection.title = net.title;
  collection.title_EN = net.title_EN;
  collection.mapDatas.reserve(net.levelDatas.size());
  for (const NetLevelData& level : net.levelDatas) {
    auto map = std::make_shared<MapData>();
    map->NetLevelDataToMapData(level);
    collection.mapDatas.push_back(std::move(map));
  }
  return collection;
}

}  // namespace leapgrid
