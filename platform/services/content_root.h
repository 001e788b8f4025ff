// Where the build's data files (the repository's content/ folder: tile
// catalogue, built-in levels, translations, art) are found at run time.
//
// The environment variable LEAPGRID_CONTENT_DIR, when set and not empty, names
// the folder; otherwise it is the content/ folder of the source tree the
// program was built from, compiled in by CMake. A packaged build sets the
// variable (or ships content/ at the compiled-in place).
#pragma once

#include <filesystem>
#include <string_view>

namespace leapgrid {

std::filesystem::path ContentRoot();

// ContentRoot() / relative, e.g. ContentPath("localization/translations.json").
std::filesystem::path ContentPath(std::string_view relative);

}  // namespace leapgrid
