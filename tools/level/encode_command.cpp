// encode: grid text -> level string.
#include <fmt/format.h>

#include <algorithm>
#include <iostream>

#include "level/compress_string.h"
#include "level/grid_text.h"
#include "tools/level/commands.h"
#include "tools/level/tool_io.h"

namespace leapgrid::level_tool {
namespace {

void RunEncode() {
  std::string text = ReadAll(std::cin);
  // Text saved on another system may end its lines with CR LF.
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  // Written again from the grid, so the level string holds the exact form the
  // game writes whatever spacing the input had.
  const TileGrid grid = ReadGridText(text);
  fmt::print("{}\n", CompressString::GetStringByDataset(WriteGridText(grid)));
}

}  // namespace

void AddEncodeCommand(CLI::App& app) {
  CLI::App* cmd = app.add_subcommand("encode", "Pack a grid text from standard input into a level string");
  cmd->footer(
      "Prints the level string (gzip, then Base64) of the grid text read on standard input.\n"
      "The grid text has one line per row, bottom row y = 0 first, each cell code followed by a comma;\n"
      "blank lines, a missing last comma, blanks around codes and CR LF line ends are accepted.\n"
      "An empty grid gives the empty level string.");
  cmd->callback([] { RunEncode(); });
}

}  // namespace leapgrid::level_tool
