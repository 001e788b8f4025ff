/*
 * Registers the commands that work on the whole database: export, import and row counts. All three
 * hand the full component list to the shared database functions, so they cover the same tables.
 * Export builds its text before touching the output, and import parses its input before opening
 * the storage, so a failure in the first half leaves the target as it was.
 */
#include <fmt/format.h>

#include <fstream>
#include <iostream>

#include "services/app/commands.h"
#include "services/common/service_component.h"
#include "services/app/service_components.h"

namespace leapgrid::services::app {

namespace {

struct FileOptions {
  StorageOptions storage;
  std::string file;
};

}  // namespace

void AddDatabaseCommands(CLI::App& app) {
  auto exportOptions = std::make_shared<FileOptions>();
  CLI::App* exportCommand = app.add_subcommand("export", "Write the whole database as JSON");
  exportOptions->storage.AddTo(*exportCommand);
  exportCommand->add_option("--output", exportOptions->file, "File to write (default: standard output)");
  exportCommand->callback([exportOptions] {
    const std::string text =
        ExportDatabase(*exportOptions->storage.Open(), AllComponents()).dump(1) + "\n";
    // No `--output` leaves the name empty, which selects standard output.
    if (exportOptions->file.empty()) {
      std::cout << text;
      return;
    }
    std::ofstream out(exportOptions->file, std::ios::binary);
    out << text;
    // A file that could not be opened also ends up here, because writing to it sets the stream's
    // failure state. The flush brings out errors that buffering would otherwise hide until the
    // destructor, where they would be lost.
    if (!out.flush()) throw std::runtime_error(fmt::format("cannot write {}", exportOptions->file));
  });

  auto importOptions = std::make_shared<FileOptions>();
  CLI::App* importCommand = app.add_subcommand("import", "Load an export into an empty database");
  importOptions->storage.AddTo(*importCommand);
  importCommand->add_option("file", importOptions->file, "Export file ('-': standard input)")->required();
  importCommand->callback([importOptions] {
    nlohmann::json document;
    if (importOptions->file == "-") {
      // With exceptions turned off, bad input yields a discarded value, so one check below serves
      // both sources.
      document = nlohmann::json::parse(std::cin, nullptr, false);
    } else {
      std::ifstream in(importOptions->file, std::ios::binary);
      if (!in) throw std::runtime_error(fmt::format("cannot read {}", importOptions->file));
      document = nlohmann::json::parse(in, nullptr, false);
    }
    if (document.is_discarded()) throw std::runtime_error("the file is not JSON");
    ImportDatabase(*importOptions->storage.Open(), AllComponents(), document);
  });

  auto counts = std::make_shared<FileOptions>();
  CLI::App* countsCommand = app.add_subcommand("counts", "Print the number of rows of every table");
  counts->storage.AddTo(*countsCommand);
  countsCommand->callback([counts] {
    for (const auto& [table, rows] : CountRows(*counts->storage.Open(), AllComponents())) {
      fmt::print("{} {}\n", table, rows);
    }
  });
}

}  // namespace leapgrid::services::app
