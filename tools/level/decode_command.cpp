// decode: level string -> grid text or picture.
#include <fmt/format.h>

#include <iostream>
#include <memory>

#include "level/compress_string.h"
#include "level/grid_text.h"
#include "tools/level/commands.h"
#include "tools/level/grid_picture.h"
#include "tools/level/tool_io.h"

namespace leapgrid::level_tool {
namespace {

struct DecodeOptions {
  std::string levelString;
  bool picture = false;
};

// Turns a level string into a grid and prints it in one of two forms. Standard input is read when
// no argument was given; an empty argument counts as given and does not wait for input.
void RunDecode(const DecodeOptions& options, bool fromArgument) {
  const std::string levelString = Trim(fromArgument ? options.levelString : ReadAll(std::cin));
  // Unpacking and reading both finish before the first print, so when either throws, standard
  // output stays empty.
  const TileGrid grid = ReadGridText(CompressString::GetDatasetByString(levelString, UnpackLimit::kLevelGrid));
  if (options.picture) {
    // DrawGrid ends its text with a line break and Legend does not, hence the single one here.
    fmt::print("{}{}\n", DrawGrid(grid), Legend());
  } else {
    // Written again from the grid instead of echoing the unpacked text, so the output has the form
    // WriteGridText gives.
    fmt::print("{}\n", WriteGridText(grid));
  }
}

}  // namespace

// The callback shares ownership of the options with this function, since parse fills them after it
// has returned.
void AddDecodeCommand(CLI::App& app) {
  auto options = std::make_shared<DecodeOptions>();
  CLI::App* cmd = app.add_subcommand("decode", "Unpack a level string and print its grid text or a picture of it");
  cmd->footer(
      "Prints the grid text (one line per row, bottom row y = 0 first).\n"
      "With --picture it draws the grid instead: top row first, one glyph per cell, row numbers on the left\n"
      "and column numbers (hexadecimal) below, followed by a legend line. Glyphs: '.' empty, '#' ground,\n"
      "'>' start facing right and '<' facing left, 'W' exit; arrows for spikes (▲), mini spikes (△),\n"
      "moving spikes (⇑), cannons (↑) and slow cannons (⇡) point where the tile's top points after its\n"
      "counter-clockwise quarter turns; other kinds are a letter (O one-time ground, H stop ground, C coin,\n"
      "K key, P portal, G ghost, F fast ghost, X saw, V gravity flipper, N no kind) in lower case when\n"
      "turned ('%' for turned ground); '?' marks a code that is no known kind and turn.");
  // A name without dashes makes this a positional argument. It is not marked required, which is
  // what leaves room for standard input.
  cmd->add_option("LEVEL_STRING", options->levelString,
                  "The level string (Base64 of gzip); read from standard input when omitted");
  cmd->add_flag("--picture,-p", options->picture, "Draw the grid with one glyph per cell instead of the grid text");
  cmd->callback([options, cmd] { RunDecode(*options, cmd->count("LEVEL_STRING") > 0); });
}

}  // namespace leapgrid::level_tool
