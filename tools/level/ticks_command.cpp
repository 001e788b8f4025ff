// ticks: read a tick text the way the game does and show what it holds.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "level/map_record.h"
#include "platform/base/log.h"
#include "tools/level/commands.h"

namespace leapgrid::level_tool {
namespace {

// StrToTick reports a bad entry through the log, so a temporary sink collects the error lines
// while it reads. The entries are printed before the error is thrown: "35,x,120" prints the one
// tick 35 and then fails.
void RunTicks(const std::string& text) {
  std::vector<std::string> errors;
  log::SetSink([&errors](log::Level level, std::string_view line) {
    if (level == log::Level::Error) errors.emplace_back(line);
  });
  const std::vector<int32_t> ticks = MapRecord::StrToTick(text);
  // The sink refers to the local errors list, so it has to be removed before this function ends.
  log::SetSink(nullptr);

  fmt::print("{} tick{}\n", ticks.size(), ticks.size() == 1 ? "" : "s");
  for (size_t i = 0; i < ticks.size(); ++i) fmt::print("{}: {}\n", i, ticks[i]);
  if (!errors.empty()) {
    throw InputError(fmt::format("{} (the game keeps the {} tick{} before it)", errors.front(), ticks.size(),
                                 ticks.size() == 1 ? "" : "s"));
  }
}

}  // namespace

void AddTicksCommand(CLI::App& app) {
  // Shared with the callback, which runs after this function has returned; the option writes into
  // the same string.
  auto text = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand("ticks", "Read a tick text and print its entries");
  cmd->footer(
      "Reads a tick text (the jump steps of a replay, decimal, joined by single commas, e.g. 35,35,120)\n"
      "as the game reads it and prints the count and each entry. An entry that is not a 32-bit integer\n"
      "(an empty piece too) ends the reading: the entries before it are printed, the error goes to\n"
      "standard error and the exit code is 2. Put -- before a text that starts with a minus sign.");
  cmd->add_option("TEXT", *text, "The tick text; an empty or blank text holds no ticks")->required();
  cmd->callback([text] { RunTicks(*text); });
}

}  // namespace leapgrid::level_tool
