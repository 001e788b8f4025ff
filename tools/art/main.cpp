// leapgrid-art: writes the art families from their templates, checks every
// picture of the sprite manifest, draws a contact sheet of them all and draws
// a level with them.
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "level/compress_string.h"
#include "level/grid_text.h"
#include "platform/render/sprite_manifest.h"
#include "platform/services/content_root.h"
#include "tools/art/contact_sheet.h"
#include "tools/art/families.h"
#include "tools/art/level_picture.h"
#include "tools/art/sprite_check.h"
#include "tools/art/svg_raster.h"

namespace leapgrid::art {
namespace {

// Returns the exit code as well as printing, so a command can end with a single return.
int Fail(const std::string& message) {
  fmt::print(stderr, "leapgrid-art: {}\n", message);
  return 1;
}

// Writes the files StaleFiles lists and leaves the others untouched on disk. The first failed
// write ends the command, and files written before it stay written.
int Generate(const std::filesystem::path& artRoot) {
  const auto files = GenerateFamilies(artRoot);
  const auto stale = StaleFiles(artRoot, files);
  for (const GeneratedFile& file : files) {
    if (std::find(stale.begin(), stale.end(), file.path) == stale.end()) continue;
    // Binary mode keeps the line endings of the generated text on every platform.
    std::ofstream out(artRoot / file.path, std::ios::binary | std::ios::trunc);
    out << file.text;
    // A failed open also leaves the stream in its failed state, so this test reports it too.
    if (!out) return Fail(fmt::format("{}: cannot be written", (artRoot / file.path).string()));
    fmt::print("wrote {}\n", file.path.string());
  }
  fmt::print("{} files, {} rewritten\n", files.size(), stale.size());
  return 0;
}

// Every sprite draws as the game draws it, and no generated file is stale.
int Check(const std::filesystem::path& artRoot) {
  // An unreadable manifest ends the command through the handler in main, while faults of single
  // sprites are gathered and printed together.
  const SpriteManifest manifest = ReadSpriteManifest(artRoot / "sprites.json");
  std::vector<std::string> faults = SpriteFaults(manifest);
  // Makes the same comparison as Generate, but turns each path into a fault instead of writing the
  // file.
  for (const auto& path : StaleFiles(artRoot, GenerateFamilies(artRoot))) {
    faults.push_back(fmt::format("{}: differs from its template (run leapgrid-art generate)", path.string()));
  }
  for (const std::string& fault : faults) fmt::print(stderr, "{}\n", fault);
  if (!faults.empty()) return Fail(fmt::format("{} faults", faults.size()));
  fmt::print("{} sprites, all readable\n", manifest.sprites.size());
  return 0;
}

// The level string is unpacked under the kLevelGrid limit, the resulting text is read into a grid,
// and the grid is drawn. Exceptions from these steps are left to main, so the code here handles
// just the failed save.
int Level(const std::filesystem::path& artRoot, const std::string& levelString, const std::string& outFile, int cellPixels) {
  const TileGrid grid = ReadGridText(CompressString::GetDatasetByString(levelString, UnpackLimit::kLevelGrid));
  SurfacePtr picture = DrawLevel(ReadSpriteManifest(artRoot / "sprites.json"), grid, cellPixels);
  if (IMG_SavePNG(picture.get(), outFile.c_str()) != 0) {
    return Fail(fmt::format("{}: cannot be written ({})", outFile, IMG_GetError()));
  }
  return 0;
}

int Sheet(const std::filesystem::path& artRoot, const std::string& outFile, int cellPixels, const std::string& folder) {
  const ContactSheet sheet = MakeContactSheet(ReadSpriteManifest(artRoot / "sprites.json"), cellPixels, folder);
  if (IMG_SavePNG(sheet.picture.get(), outFile.c_str()) != 0) {
    return Fail(fmt::format("{}: cannot be written ({})", outFile, IMG_GetError()));
  }
  // The names are listed after the save, so a failed save prints no list. The index is padded to
  // three places to keep the names in one column.
  for (size_t i = 0; i < sheet.order.size(); ++i) fmt::print("{:3} {}\n", i, sheet.order[i]);
  return 0;
}

}  // namespace
}  // namespace leapgrid::art

// Parses the command line, runs the chosen subcommand and returns its exit code. An exception from
// a command becomes one message and exit code 1.
int main(int argc, char** argv) {
  using namespace leapgrid;
  CLI::App app{"leapgrid-art: the game's pictures (content/art)"};
  app.require_subcommand(1);
  // Set before the option is added, because capture_default_str copies the value it has at that
  // moment into the help text. A given --art then overwrites it.
  std::string artDir = (ContentRoot() / "art").string();
  app.add_option("--art", artDir, "the art folder")->capture_default_str();

  auto* generate = app.add_subcommand("generate", "rewrite the families made from templates (ground shapes, roles)");
  auto* check = app.add_subcommand("check", "every sprite of sprites.json draws at its size; generated files are fresh");
  auto* sheet = app.add_subcommand("sheet", "draw every sprite onto one PNG (tiles in their four turns)");
  std::string out;
  // The options write into these variables during the parse, so they must live in main and not in
  // a narrower scope.
  int cell = 72;
  sheet->add_option("--out", out, "PNG file to write")->required();
  std::string folder;
  sheet->add_option("--folder", folder, "only the files under this folder of the art folder (e.g. ui/)");
  // A value outside 16 to 512 is refused by the parse, before Sheet runs.
  sheet->add_option("--cell", cell, "pixels per sheet cell")->capture_default_str()->check(CLI::Range(16, 512));
  auto* level = app.add_subcommand("level", "draw a level with the game's sprites (to judge them where they are used)");
  std::string levelString;
  std::string levelOut;
  int levelCell = 34;
  level->add_option("--level", levelString, "the level string")->required();
  level->add_option("--out", levelOut, "PNG file to write")->required();
  // A level 16 cells wide comes out 16 * 34 = 544 pixels wide at the default.
  level->add_option("--cell", levelCell, "pixels per cell (34: 16 cells across a phone)")
      ->capture_default_str()
      ->check(CLI::Range(8, 256));
  // This macro returns from main by itself on a parse error and also for --help, so nothing below
  // runs in those cases.
  CLI11_PARSE(app, argc, argv);

  try {
    if (generate->parsed()) return art::Generate(artDir);
    if (check->parsed()) return art::Check(artDir);
    if (sheet->parsed()) return art::Sheet(artDir, out, cell, folder);
    if (level->parsed()) return art::Level(artDir, levelString, levelOut, levelCell);
  } catch (const std::exception& error) {
    return art::Fail(error.what());
  }
  // require_subcommand(1) makes the parse fail without a subcommand, so this return mainly
  // satisfies the control flow.
  return 1;
}
