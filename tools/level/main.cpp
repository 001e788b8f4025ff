// leapgrid-level: reads and writes level strings, grid texts and tick texts, and
// plays levels headless.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "tools/level/commands.h"

int main(int argc, char** argv) {
  using namespace leapgrid::level_tool;
  CLI::App app{
      "Reads and writes Leapgrid levels as text, and plays them headless (check, solve); lint finds what makes a level invalid or unwinnable.\n"
      "A level string is the grid text packed with gzip and Base64; the grid text has one line per row\n"
      "(bottom row y = 0 first) of comma-terminated cell codes (kind * 10 + quarter turns, -1 empty);\n"
      "a tick text is the jump steps of a replay, joined by commas.",
      "leapgrid-level"};
  // Exactly one command per call; none at all is a ParseError and exits with kBadInput.
  app.require_subcommand(1);
  AddCheckCommand(app);
  AddDecodeCommand(app);
  AddEncodeCommand(app);
  AddLintCommand(app);
  AddSolveCommand(app);
  AddTicksCommand(app);

  // Without this an unknown command is reported as a missing one.
  const auto commands = app.get_subcommands([](CLI::App*) { return true; });
  // Nothing is parsed yet, so the list comes from the filter above, which accepts each registered
  // command.
  const bool known = argc > 1 && std::any_of(commands.begin(), commands.end(),
                                             [&](CLI::App* c) { return c->check_name(argv[1]); });
  // A first argument with a dash, such as --help, is left to the parser.
  if (argc > 1 && argv[1][0] != '-' && !known) {
    fmt::print(stderr, "leapgrid-level: unknown command \"{}\" (see --help)\n", argv[1]);
    return kBadInput;
  }
  try {
    // Runs the chosen command's callback too, so the catch blocks below handle both bad arguments
    // and what a command throws.
    app.parse(argc, argv);
  } catch (const ExitWith& e) {
    // ExitWith is no std::exception, so it needs a handler of its own.
    return e.code;
  } catch (const CLI::CallForHelp& e) {
    // Help requests derive from ParseError in CLI11, so they must be caught before it; exit prints
    // the help and returns 0.
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    fmt::print(stderr, "leapgrid-level: {} (see --help)\n", e.what());
    return kBadInput;
  } catch (const std::exception& e) {
    // Bad input reported by a command, such as an InputError, ends here.
    fmt::print(stderr, "leapgrid-level: {}\n", e.what());
    return kBadInput;
  }
  return 0;
}
