// The commands of leapgrid-services, each added to the program by its Add*
// function. Every command names its storage the same way (StorageOptions).
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "services/backend/mail_delivery.h"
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

// The backend's mail relay of `serve`. The password comes from a file or the
// environment, never from the command line (which other users of the machine
// can read), and is never logged.
struct MailOptions {
  static constexpr const char* kPasswordEnvironment = "LEAPGRID_MAIL_PASSWORD";

  std::string relay;
  std::string user;
  std::filesystem::path passwordFile;
  std::string sender;
  std::filesystem::path caFile;

  void AddTo(CLI::App& command);
  // The relay, or nullopt when none is configured (mail goes to the outbox).
  // Throws std::runtime_error for an incomplete or unreadable setting.
  std::optional<backend::MailRelaySettings> Settings() const;
};

void AddServeCommand(CLI::App& app);
void AddCollectionCommands(CLI::App& app);
void AddLevelCommands(CLI::App& app);
void AddDatabaseCommands(CLI::App& app);
void AddStatsCommands(CLI::App& app);
void AddBackendCommands(CLI::App& app);
void AddVideoCommands(CLI::App& app);

}  // namespace leapgrid::services::app
