// Tick texts of replay records: reading never fails, and the ticks read write
// back to a text that reads the same ticks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "level/map_record.h"
#include "platform/base/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace leapgrid;
  log::SetEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<int32_t> ticks = MapRecord::StrToTick(text);
  if (MapRecord::StrToTick(MapRecord::TickToStr(ticks)) != ticks) std::abort();
  return 0;
}
