/*
 * Registers the storage options on a command and turns them into an open, migrated database. An
 * address selects PostgreSQL, and an empty one the SQLite file in the data folder. AddTo has to
 * run before parsing, which fills the fields that DataFolder and Open read.
 */
#include <fmt/format.h>

#include "platform/store/data_folder.h"
#include "services/app/commands.h"
#include "services/app/service_components.h"

namespace leapgrid::services::app {

void StorageOptions::AddTo(CLI::App& command) {
  command.add_option("--data-dir", dataDir,
                     "Folder of the SQLite storage (default: the game's data folder + \"services\")");
  command.add_option("--database", database,
                     "PostgreSQL address (postgresql://user@host:port/name); replaces the SQLite storage");
}

std::filesystem::path StorageOptions::DataFolder() const {
  return dataDir.empty() ? ResolveDataFolder() / "services" : dataDir;
}

std::unique_ptr<Database> StorageOptions::Open() const {
  const std::filesystem::path folder = DataFolder();
  // Only SQLite needs the folder, so a run against PostgreSQL creates none.
  if (database.empty()) std::filesystem::create_directories(folder);
  std::unique_ptr<Database> opened = OpenDatabase(database, (folder / kSqliteFileName).string());
  MigrateAll(*opened, AllComponents());
  return opened;
}

}  // namespace leapgrid::services::app
