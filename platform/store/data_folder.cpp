/*
 * Picks the folder for persistent data and remembers it for the rest of the run. ResolveDataFolder
 * only computes a path from its arguments, while PersistentDataPath and SetPersistentDataPath
 * create the folder and store the choice in one function-local static. That static is not locked.
 */
#include "platform/store/data_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace leapgrid {
namespace {

std::optional<std::filesystem::path>& ChosenFolder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

void CreateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // A folder that already exists is no error here; the error_code form lets the exception below
  // name the folder.
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw std::runtime_error("cannot create the data folder " + folder.string() + ": " + error.message());
  }
}

}  // namespace

std::optional<std::string> SystemEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::filesystem::path ResolveDataFolder(const std::filesystem::path& commandLine,
                                        const EnvironmentLookup& environment) {
  if (!commandLine.empty()) return commandLine;
  // Unlike the XDG value, this path is used as given, even when relative.
  if (auto named = environment(kDataDirEnvironmentVariable)) return *named;
  // Relative XDG paths are invalid by the base-directory rules and are ignored.
  if (auto xdg = environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / "leapgrid";
  }
  if (auto home = environment("HOME")) return std::filesystem::path(*home) / ".local" / "share" / "leapgrid";
  throw std::runtime_error(std::string("no data folder: set ") + kDataDirEnvironmentVariable + " or HOME");
}

const std::filesystem::path& PersistentDataPath() {
  auto& folder = ChosenFolder();
  if (!folder) {
    std::filesystem::path resolved = ResolveDataFolder();
    // Creation comes before the choice is stored: if it throws, nothing is remembered and the next
    // call resolves again.
    CreateFolder(resolved);
    folder = std::move(resolved);
  }
  return *folder;
}

void SetPersistentDataPath(const std::filesystem::path& folder) {
  // When this throws, the earlier choice stays in force. A reference handed out before by
  // PersistentDataPath sees the new value after the assignment.
  CreateFolder(folder);
  ChosenFolder() = folder;
}

}  // namespace leapgrid
