// The persistent data folder: where everything that outlives a run is kept
// (the save file, its backup, the preferences, downloaded videos).
//
// Chosen once per run, first match wins:
//   1. a folder named on the command line (SetPersistentDataPath);
//   2. the environment variable LEAPGRID_DATA_DIR;
//   3. $XDG_DATA_HOME/leapgrid (only when XDG_DATA_HOME is an absolute path);
//   4. $HOME/.local/share/leapgrid.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace leapgrid {

inline constexpr const char* kDataDirEnvironmentVariable = "LEAPGRID_DATA_DIR";

// Reads one environment variable; absent and empty are the same.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

std::optional<std::string> SystemEnvironment(const std::string& name);

// Applies the order above. `commandLine` empty means "not given". Throws
// std::runtime_error when no rule gives a folder (no HOME either).
std::filesystem::path ResolveDataFolder(const std::filesystem::path& commandLine = {},
                                        const EnvironmentLookup& environment = SystemEnvironment);

// The folder for this run, resolved on first use and created if missing.
const std::filesystem::path& PersistentDataPath();

// Names the folder explicitly (a command-line option, tools, tests). Takes
// effect for every later PersistentDataPath call.
void SetPersistentDataPath(const std::filesystem::path& folder);

}  // namespace leapgrid
