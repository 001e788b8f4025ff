// leapgrid-layers: checks that the source tree's modules are layered (see
// tools/layers/module_layers.h) and prints each offence.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "tools/layers/module_layers.h"

int main(int argc, char** argv) {
  CLI::App app{
      "Checks the module layering of a Leapgrid source tree: no module links itself through its DEPS, and every\n"
      "#include names a header of a module the including file's library (or, for tests, its test program) links.\n"
      "Prints one line per offence; exit status 0 when there is none, 1 when there are, 2 on bad arguments."};
  std::filesystem::path root = ".";
  // The folder check runs inside parse, so a path that is no folder ends in the ParseError branch
  // with status 2.
  app.add_option("root", root, "The source tree (default: the current folder)")->check(CLI::ExistingDirectory);
  bool listModules = false;
  app.add_flag("--modules", listModules, "Also list every module with its folder and DEPS");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // exit prints the help or the error message and returns 0 for help. Other codes become 2,
    // which keeps 1 free for offences.
    return app.exit(error) == 0 ? 0 : 2;
  }
  // The list comes before the check and does not replace it: the exit status still depends on the
  // offences alone.
  if (listModules) {
    // ReadModules returns a map, so the modules come out sorted by name.
    for (const auto& [name, module] : leapgrid::layers::ReadModules(root)) {
      std::cout << name << " (" << module.folder << "):";
      for (const std::string& dep : module.deps) std::cout << ' ' << dep;
      std::cout << '\n';
    }
  }
  const auto offences = leapgrid::layers::CheckLayers(root);
  for (const std::string& offence : offences) std::cout << offence << '\n';
  return offences.empty() ? 0 : 1;
}
