// The commands of leapgrid-services, each added to the program by its Add*
// function. Every command names its storage the same way (StorageOptions).
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "services/storage/database.h"

namespace leapgrid::services::app {

// --data-dir and --database: PostgreSQL when a database address is given,
// else the SQLite file "services.sqlite3" in the data folder (by default the
// game's data folder plus "services").
struct StorageOptions {
  std::filesystem::path dataDir;
  std::string database;

  void AddTo(CLI::App& command);
  // The data folder (the default one when none is given): the SQLite file and the mail outbox.
  std::filesystem::path DataFolder() const;
  // The statistics server's tutorial videos, in the data folder.
  std::filesystem::path VideoFolder() const { return DataFolder() / "videos"; }
  // Opens the storage and brings every component's schema up to date.
  std::unique_ptr<Database> Open() const;
};

void AddServeCommand(CLI::App& app);
void AddCollectionCommands(CLI::App& app);
void AddLevelCommands(CLI::App& app);
void AddDatabaseCommands(CLI::App& app);
void AddStatsCommands(CLI::App& app);
void AddBackendCommands(CLI::App& app);
void AddVideoCommands(CLI::App& app);

}  // namespace leapgrid::services::app
