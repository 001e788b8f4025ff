/*
 * Builds the generated art in memory and compares it with the files on disk; nothing here writes
 * to the art folder. GenerateFamilies expands the ground template once per shape and the role
 * templates once per state and palette, with the palette's emblem expanded beforehand and passed
 * in as a value. StaleFiles then takes that list and reports the paths whose bytes differ, the
 * banner line included.
 */
#include "tools/art/families.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tools/art/svg_template.h"

namespace leapgrid::art {
namespace {

// One shape for each combination of the four neighbour bits.
constexpr int kGroundShapes = 16;
// The order is part of the file naming: a side's index here is its bit in the shape number.
constexpr std::array<const char*, 4> kGroundSides{"open_n", "open_e", "open_s", "open_w"};
constexpr std::array<const char*, 4> kRoleStates{"on_ground", "climb", "jump", "fall"};
// Every palette must have all six as strings. The emblem starts as a name and is replaced by its
// drawing.
constexpr std::array<const char*, 6> kPaletteKeys{"body", "light", "dark", "accent", "outline", "emblem"};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("{}: cannot be opened", path.string()));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A partial's own opening comment stays in the partial.
std::string WithoutLeadingComment(const std::string& text) {
  if (text.rfind("<!--", 0) != 0 || text.rfind("<!--if", 0) == 0) return text;
  const size_t end = text.find("-->");
  if (end == std::string::npos) return text;
  size_t from = end + 3;
  while (from < text.size() && text[from] == '\n') ++from;
  return text.substr(from);
}

std::string Banner(const std::string& templateName) {
  return fmt::format("<!-- Written by leapgrid-art generate from {}; edit that file, not this one. -->\n",
                     templateName);
}

void AddGround(const std::filesystem::path& artRoot, std::vector<GeneratedFile>& out) {
  const std::string name = "tiles/ground/ground.svg.in";
  const std::string text = ReadText(artRoot / name);
  for (int shape = 0; shape < kGroundShapes; ++shape) {
    std::set<std::string, std::less<>> flags;
    for (size_t side = 0; side < kGroundSides.size(); ++side) {
      // A clear bit means no ground on that side. Shape 5 is 1 + 4, ground to the north and south,
      // so it gets open_e and open_w; shape 15 gets no flag.
      if ((shape & (1 << side)) == 0) flags.insert(kGroundSides[side]);
    }
    out.push_back({fmt::format("tiles/ground/ground_{}.svg", shape),
                   Banner(name) + ExpandTemplate(text, {}, flags, name)});
  }
}

void AddRoles(const std::filesystem::path& artRoot, std::vector<GeneratedFile>& out) {
  const std::string paletteName = "roles/palettes.json";
  // With exceptions off, bad JSON gives a discarded value, so the error below can name the file.
  const auto root = nlohmann::json::parse(ReadText(artRoot / paletteName), nullptr, false);
  // The order of the tests matters: value() throws on anything but an object, and reading a
  // missing key of a const object with [] is undefined, so contains comes first.
  if (root.is_discarded() || !root.is_object() || root.value("version", 0) != 1 || !root.contains("palettes") ||
      !root["palettes"].is_array()) {
    throw std::runtime_error(fmt::format("{}: needs \"version\" 1 and a \"palettes\" list", paletteName));
  }
  const std::string emblemName = "roles/emblem.svg.in";
  const std::string emblemText = ReadText(artRoot / emblemName);
  std::vector<std::map<std::string, std::string, std::less<>>> palettes;
  for (const auto& entry : root["palettes"]) {
    std::map<std::string, std::string, std::less<>> palette;
    for (const char* key : kPaletteKeys) {
      if (!entry.contains(key) || !entry[key].is_string()) {
        // The palette is added to the list only at the end of the loop, so the list's size is the
        // zero-based number of the one being read.
        throw std::runtime_error(fmt::format("{}: palette {} has no \"{}\"", paletteName, palettes.size(), key));
      }
      palette[key] = entry[key].get<std::string>();
    }
    // The emblem is a section of its own template, drawn in the palette's colours.
    const std::string emblem = palette["emblem"];
    palette["emblem"] =
        emblem == "none" ? "" : WithoutLeadingComment(ExpandTemplate(emblemText, palette, {"emblem_" + emblem}, emblemName));
    // An emblem name without a section expands to no markup, which the missing '<' reveals. This
    // relies on the leading comment having been removed, since its own '<' would satisfy the
    // search.
    if (emblem != "none" && palette["emblem"].find('<') == std::string::npos) {
      throw std::runtime_error(fmt::format("{}: palette {} names emblem \"{}\", which {} does not draw", paletteName,
                                           palettes.size(), emblem, emblemName));
    }
    palettes.push_back(std::move(palette));
  }
  for (const char* state : kRoleStates) {
    const std::string name = fmt::format("roles/role_{}.svg.in", state);
    const std::string text = ReadText(artRoot / name);
    // The id is the palette's place in the list, so moving a palette renames its pictures: the
    // fourth one's climb picture is roles/role_3_climb.svg.
    for (size_t id = 0; id < palettes.size(); ++id) {
      out.push_back({fmt::format("roles/role_{}_{}.svg", id, state),
                     Banner(name) + ExpandTemplate(text, palettes[id], {}, name)});
    }
  }
}

}  // namespace

std::vector<GeneratedFile> GenerateFamilies(const std::filesystem::path& artRoot) {
  std::vector<GeneratedFile> out;
  AddGround(artRoot, out);
  AddRoles(artRoot, out);
  return out;
}

// Looks only at the listed paths, so a leftover picture of a removed palette is not reported.
std::vector<std::filesystem::path> StaleFiles(const std::filesystem::path& artRoot,
                                              const std::vector<GeneratedFile>& files) {
  std::vector<std::filesystem::path> stale;
  for (const GeneratedFile& file : files) {
    std::ifstream in(artRoot / file.path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // Reading through the buffer leaves the stream's own state alone, so a failed stream here
    // means the file could not be opened.
    if (!in || text.str() != file.text) stale.push_back(file.path);
  }
  return stale;
}

}  // namespace leapgrid::art
