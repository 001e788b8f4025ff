/*
 * Text helpers for the level commands: reading a stream, trimming, and a strict tick reader that
 * turns the first logged error into an InputError.
 */
#include "tools/level/tool_io.h"

#include <fmt/format.h>

#include <iterator>

#include "level/map_record.h"
#include "platform/base/log.h"
#include "tools/level/commands.h"

namespace leapgrid::level_tool {

std::string ReadAll(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Trim(std::string text) {
  const char* white = " \t\r\n";
  const size_t first = text.find_first_not_of(white);
  // Text of nothing but white space ends here, before npos could be used as a position.
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(white);
  return text.substr(first, last - first + 1);
}

std::vector<int32_t> ReadTicks(const std::string& text, const char* what) {
  std::string firstError;
  log::SetSink([&firstError](log::Level level, std::string_view line) {
    if (level == log::Level::Error && firstError.empty()) firstError = line;
  });
  std::vector<int32_t> ticks = MapRecord::StrToTick(text);
  // Removed before the throw below, since the sink refers to the local firstError.
  log::SetSink(nullptr);
  if (!firstError.empty()) throw InputError(fmt::format("{}: {}", what, firstError));
  return ticks;
}

}  // namespace leapgrid::level_tool
