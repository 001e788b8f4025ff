// The module layering of the source tree, read from the tree itself: every
// folder whose CMakeLists.txt calls leapgrid_module is one module, its DEPS
// are what its library links, TEST_DEPS, BENCHMARK_DEPS and
// target_link_libraries(<name>_tests ...) what its test and benchmark
// programs link besides.
//
// The layering holds when no module reaches itself through its DEPS (the
// link graph has no cycle) and every quoted #include of a module's files
// names a header of the module or of one it links, directly or through
// others. A lower module that needs a higher one's code declares a small
// interface of its own that the higher module implements; tests, benchmarks
// and test helpers (file names with "_test", "test_", "fixture", "fake" or
// "_benchmark") may also use what their programs link.
//
// Two folders have fences besides: a platform/ module links no module outside
// platform/ (the engine knows nothing of the game), and a services/ module
// links none of the game's UI (ui/), sound (audio/) or SDL (*/sdl) modules
// (the servers link the level model and the simulation only).
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace leapgrid::layers {

struct Module {
  std::string name;    // leapgrid::<name>
  std::string folder;  // relative to the tree, with '/'
  std::set<std::string> deps;
  std::set<std::string> testDeps;  // TEST_DEPS and BENCHMARK_DEPS
};

// Every module under `root` (folders named build* or starting with '.' are
// skipped), by name.
std::map<std::string, Module> ReadModules(const std::filesystem::path& root);

// The offences against the layering, one line each, in a stable order.
std::vector<std::string> CheckLayers(const std::filesystem::path& root);

}  // namespace leapgrid::layers
