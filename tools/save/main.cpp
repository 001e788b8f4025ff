// leapgrid-save: inspect and look after a Leapgrid save file from the shell.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/save_cipher.h"

namespace leapgrid {
namespace {

using GDM = GameDataManager;

// Returns the exit code 1, so a command can report and leave in one statement.
int Fail(const std::string& message) {
  fmt::print(stderr, "leapgrid-save: {}\n", message);
  return 1;
}

// The error_code overload does not throw: a path that cannot be examined counts as missing.
bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

int Init(bool force) {
  if (Exists(GDM::GetRealFullPath()) && !force) {
    return Fail(fmt::format("a save file already exists at {} (--force replaces it)", GDM::GetRealFullPath()));
  }
  GDM::LoadAndSaveFirstDefaultData();
  // lastWriteError is looked at only after FinishWriting has returned; keep this order, or a
  // failed write could be reported as a created file.
  GDM::FinishWriting();
  if (GDM::lastWriteError) return Fail(fmt::format("cannot write {}: {}", GDM::GetRealFullPath(), *GDM::lastWriteError));
  fmt::print("created {} for {}\n", GDM::GetRealFullPath(), GDM::playerData.playerName.value_or(""));
  return 0;
}

// Read-only: decrypts the file and prints its JSON, without loading the
// records or writing anything back. The mail password and the device key are
// secrets and are printed empty.
int Dump() {
  if (!Exists(GDM::GetRealFullPath())) return Fail("no save file at " + GDM::GetRealFullPath());
  try {
    SaveFile file;
    file.LoadFromDisk(GDM::settings);
    // The secrets are blanked in this local document, which is only printed and never handed back
    // for saving.
    SaveFile::Document document = file.document();
    if (auto app = document.find("AppData"); app != document.end() && app->is_object()) {
      // Each level is checked before it is entered, so a save with a missing or oddly typed part
      // still prints. The contains test also keeps the assignment from adding a password key the
      // file does not have.
      if (auto mail = app->find("emailData"); mail != app->end() && mail->is_object() && mail->contains("password")) {
        (*mail)["password"] = "";
      }
    }
    if (document.contains("DeviceKey")) document["DeviceKey"] = "";
    // With the replace handler, invalid UTF-8 in a string prints as a replacement character; the
    // default handler would throw and no JSON would come out.
    std::cout << document.dump(2, ' ', false, SaveFile::Document::error_handler_t::replace) << "\n";
    return 0;
  } catch (const std::exception& error) {
    return Fail(fmt::format("cannot read {}: {}", GDM::GetRealFullPath(), error.what()));
  }
}

int Check() {
  if (!Exists(GDM::GetRealFullPath())) return Fail("no save file at " + GDM::GetRealFullPath());
  GDM::GameStartLoadData();
  // A load failure is read from lastLoadError after the call, and its text becomes the reason
  // printed.
  if (GDM::lastLoadError) return Fail(fmt::format("{} does not load: {}", GDM::GetRealFullPath(), *GDM::lastLoadError));
  fmt::print("{} loads: {}, {} coins, {} lives, {} own levels\n", GDM::GetRealFullPath(),
             GDM::playerData.playerName.value_or("(no name)"), GDM::playerData.coin, GDM::playerData.health,
             GDM::creatorLevelDataList.size());
  return 0;
}

int Backup() {
  try {
    GDM::BackupData();
  } catch (const StoreIoError& error) {
    return Fail(error.what());
  }
  fmt::print("copied {} to {}\n", GDM::GetRealFullPath(), GDM::GetBackupPath().string());
  return 0;
}

// Failure has three outcomes with separate messages: a backup rejected for its format leaves the
// save unchanged, a store error is passed on as it is, and a restored file may still fail to load,
// which only lastLoadError tells.
int Restore() {
  if (!Exists(GDM::GetBackupPath())) return Fail("no backup at " + GDM::GetBackupPath().string());
  try {
    GDM::RestoreFromBackupData();
  } catch (const SaveFormatError& error) {
    return Fail(fmt::format("{}; {} is unchanged", error.what(), GDM::GetRealFullPath()));
  } catch (const StoreIoError& error) {
    return Fail(error.what());
  }
  if (GDM::lastLoadError) {
    return Fail(fmt::format("restored {}, but it does not load: {}", GDM::GetRealFullPath(), *GDM::lastLoadError));
  }
  fmt::print("restored {} from its backup\n", GDM::GetRealFullPath());
  return 0;
}

}  // namespace
}  // namespace leapgrid

int main(int argc, char** argv) {
  using namespace leapgrid;
  CLI::App app{"Inspects and maintains a Leapgrid save file (GameData.es3) in a data folder."};
  // At most one command; a word that names none is reported below by name.
  app.require_subcommand(0, 1);
  // Unknown words are collected instead of failing the parse, so "leapgrid-save dmp" reaches the
  // check below and is reported as the unknown command "dmp".
  app.allow_extras();
  std::string dataDir;
  // Kept so that an empty --data-dir can be told from one that was not given; the string is empty
  // in both cases.
  CLI::Option* dataDirOption = app.add_option("--data-dir", dataDir,
                 "Data folder holding GameData.es3 (default: $LEAPGRID_DATA_DIR, else $XDG_DATA_HOME/leapgrid, "
                 "else ~/.local/share/leapgrid)");

  bool force = false;
  CLI::App* init = app.add_subcommand("init", "Write a first-game save with a new player (refuses to replace a file)");
  init->add_flag("--force", force, "Replace an existing save file");
  CLI::App* dump = app.add_subcommand("dump", "Print the save file as plain JSON (the mail password and device key empty); changes nothing");
  CLI::App* check = app.add_subcommand(
      "check", "Load the save file and every record; exit 0 when it loads, else print the reason and exit 1");
  CLI::App* backup = app.add_subcommand("backup", "Copy the save file to GameData.es3.bac beside it");
  CLI::App* restore = app.add_subcommand(
      "restore", "Check that GameData.es3.bac loads, then move it over the save file (the backup is used up)");
  // Subcommands inherit allow_extras from the app when they are added, so it is switched off again
  // for each: a stray word after a valid command is a parse error. The empty filter selects all
  // subcommands, parsed or not.
  for (CLI::App* command : app.get_subcommands({})) command->allow_extras(false);
  // Returns from main by itself on a parse error and for --help.
  CLI11_PARSE(app, argc, argv);
  if (!app.remaining().empty()) {
    return Fail(fmt::format("unknown command \"{}\" (commands: init, dump, check, backup, restore)",
                            app.remaining().front()));
  }
  // Without a filter, get_subcommands gives only the commands found on the command line.
  if (app.get_subcommands().empty()) return Fail("a command is required (init, dump, check, backup, restore; --help)");
  // An empty folder name would otherwise fall back to the real save folder.
  if (dataDirOption->count() > 0 && dataDir.empty()) return Fail("--data-dir needs a folder name");

  // The engine log is for the game's development; the tool speaks for itself.
  log::SetEnabled(false);
  try {
    std::filesystem::path folder = ResolveDataFolder(dataDir);
    // Only init creates the folder; the other commands leave nothing behind when the name is
    // mistyped.
    if (init->parsed()) std::filesystem::create_directories(folder);
    // Has to come before any command runs, because they all take their paths from GameDataManager.
    GameDataManager::ResetStore(folder);
    if (init->parsed()) return Init(force);
    if (dump->parsed()) return Dump();
    if (check->parsed()) return Check();
    if (backup->parsed()) return Backup();
    if (restore->parsed()) return Restore();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "leapgrid-save: %s\n", error.what());
    return 1;
  }
  return 1;
}
