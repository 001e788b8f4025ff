// Levels as the level server sends them (NetLevelData JSON): read the record,
// take it into a level, and send it back out.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "level/level_format_error.h"
#include "level/map_data.h"
#include "level/net_level_data.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace leapgrid;
  log::SetEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto json = ParseJsonText<nlohmann::ordered_json>(text, "a level");
    const auto net = json.get<NetLevelData>();
    MapData level;
    level.NetLevelDataToMapData(net);
    const NetLevelData back = level.MapDataToNetLevelData();
    nlohmann::ordered_json(back).dump();
  } catch (const JsonTextError&) {
  } catch (const JsonFieldError&) {
  } catch (const LevelFormatError&) {
  } catch (const nlohmann::json::exception&) {
  }
  return 0;
}
