// leapgrid-services: the level server, the statistics server (and later the
// backend) and the operator's commands over their storage.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <exception>

#include "services/app/commands.h"

int main(int argc, char** argv) {
  using namespace leapgrid::services::app;
  CLI::App app{
      "Leapgrid's services: `serve` runs the level server (127.0.0.1:10001 by default), the statistics server\n"
      "(127.0.0.1:10000) and a time server (UDP 127.0.0.1:10123); the other commands are the operator's.\n"
      "Storage is SQLite in the data folder, or PostgreSQL with --database.",
      "leapgrid-services"};
  // Exactly one subcommand has to be given; none at all is a parse error.
  app.require_subcommand(1);
  AddServeCommand(app);
  AddCollectionCommands(app);
  AddLevelCommands(app);
  AddDatabaseCommands(app);
  AddStatsCommands(app);
  AddBackendCommands(app);
  AddVideoCommands(app);
  try {
    // A subcommand's callback runs inside parse, so for `serve` this call lasts until the
    // listeners stop, and the handlers below also catch what the command's own work throws.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help requests arrive here too, and exit gives them code 0. This handler has to stand before
    // the one for std::exception, from which ParseError derives.
    return app.exit(e);
  } catch (const std::exception& e) {
    fmt::print(stderr, "leapgrid-services: {}\n", e.what());
    return 1;
  }
  return 0;
}
