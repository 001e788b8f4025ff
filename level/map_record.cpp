/*
 * Joins replay ticks into comma-separated text and reads them back, returning a shortened list and
 * a log line, not a failure, when an entry is bad.
 */
#include "level/map_record.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "level/int_text.h"
#include "platform/base/log.h"

namespace leapgrid {

std::string MapRecord::TickToStr(const std::vector<int32_t>& ticks) { return fmt::format("{}", fmt::join(ticks, ",")); }

std::vector<int32_t> MapRecord::StrToTick(std::string_view text) {
  std::vector<int32_t> ticks;
  // Without this check, blank text would reach the loop as one bad entry and log an error.
  if (text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos) return ticks;
  size_t start = 0;
  for (size_t index = 0;; ++index) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(start, end - start);
    std::string why;
    const std::optional<int32_t> value = ParseInt32(piece, &why);
    if (!value) {
      log::Error(fmt::format("tick text entry {}: {} {}", index, QuoteForMessage(piece), why));
      return ticks;
    }
    ticks.push_back(*value);
    // After a trailing comma, as in "1,2,", one more pass runs on an empty piece, which is logged
    // as entry 2.
    if (end == text.size()) return ticks;
    start = end + 1;
  }
}

}  // namespace leapgrid
