// The art families written from templates: the sixteen ground shapes of the
// ground brush and the four state pictures of every role.
//
// Ground: tiles/ground/ground.svg.in -> tiles/ground/ground_N.svg, N the
// brush's neighbour bits (1 north, 2 east, 4 south, 8 west); the template sees
// the flags open_n, open_e, open_s, open_w for the sides without ground.
// Roles: roles/role_<state>.svg.in with each palette of roles/palettes.json
// -> roles/role_<id>_<state>.svg, state one of on_ground, climb, jump, fall;
// {{emblem}} is the palette's section of roles/emblem.svg.in (or nothing).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace leapgrid::art {

struct GeneratedFile {
  std::filesystem::path path;  // relative to the art folder
  std::string text;
};

// Reads the templates under `artRoot` and returns every file they make, in a
// fixed order. Throws std::runtime_error naming the file that is bad.
std::vector<GeneratedFile> GenerateFamilies(const std::filesystem::path& artRoot);

// The files under `artRoot` whose content differs from `files` or that are
// missing, relative to the art folder.
std::vector<std::filesystem::path> StaleFiles(const std::filesystem::path& artRoot,
                                              const std::vector<GeneratedFile>& files);

}  // namespace leapgrid::art
