/*
 * Runs ReadModules and CheckLayers on a small source tree written to a temporary folder. The
 * fixture writes a tree without offences before each test. A test then adds files or overwrites a
 * module's CMakeLists.txt and compares the whole list of offences, so a surplus line or another
 * order fails it too.
 */
#include "tools/layers/module_layers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/scoped_temp_folder.h"

namespace leapgrid::layers {
namespace {

// A small tree: low <- high, high's tests also link top.
class ModuleLayersTest : public ::testing::Test {
 protected:
  // Replaces the file when the path exists, since an ofstream truncates by default. The fence and
  // cycle tests rely on this to change a module's DEPS.
  void Write(const std::string& path, const std::string& text) {
    const std::filesystem::path file = tree.path() / path;
    // An ofstream creates no folders, so they must be there first.
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // tree is read.
    std::ofstream(file) << text;
  }

  void SetUp() override {
    // The root's own call must not count as a module; the size check in the first test would see a
    // fifth one.
    Write("CMakeLists.txt", "leapgrid_module(NAME root_is_not_a_module)\n");
    Write("low/CMakeLists.txt", "# The bottom.\nleapgrid_module(NAME low DEPS fmt::fmt)\n");
    Write("low/low.h", "#pragma once\n");
    // The call spans lines and has a comment between its arguments, and TEST_DEPS has to end the
    // DEPS list.
    Write("high/CMakeLists.txt",
          "leapgrid_module(NAME high\n  DEPS leapgrid::low  # below\n  TEST_DEPS leapgrid::top)\n");
    Write("high/high.cpp", "#include \"high/high.h\"\n#include \"low/low.h\"\n#include <vector>\n");
    Write("high/high.h", "#pragma once\n");
    // Here top comes from target_link_libraries on the test program instead of TEST_DEPS, and must
    // land in testDeps all the same.
    Write("high/sub/CMakeLists.txt",
          "leapgrid_module(NAME high_sub DEPS leapgrid::high)\n"
          "if(TARGET high_sub_tests)\n  target_link_libraries(high_sub_tests PRIVATE leapgrid::top)\nendif()\n");
    Write("high/sub/sub.h", "#pragma once\n#include \"high/high.h\"\n");
    Write("top/CMakeLists.txt", "leapgrid_module(NAME top DEPS leapgrid::high_sub)\n");
    Write("top/top.h", "#pragma once\n");
    // This module links itself, so reading the build folder would show up as a link cycle as well
    // as a surplus module.
    Write("build/CMakeLists.txt", "leapgrid_module(NAME generated DEPS leapgrid::generated)\n");
  }

  ScopedTempFolder tree{"layers"};
};

TEST_F(ModuleLayersTest, ReadsModulesWithTheirDepsAndSkipsBuildFolders) {
  const auto modules = ReadModules(tree.path());
  // An ASSERT, because the at() calls below throw when a module is absent.
  ASSERT_EQ(modules.size(), 4u);
  EXPECT_EQ(modules.at("high").folder, "high");
  EXPECT_EQ(modules.at("high").deps, std::set<std::string>{"low"});
  EXPECT_EQ(modules.at("high").testDeps, std::set<std::string>{"top"});
  EXPECT_EQ(modules.at("high_sub").folder, "high/sub");
  EXPECT_EQ(modules.at("high_sub").testDeps, std::set<std::string>{"top"});
  EXPECT_TRUE(modules.at("low").deps.empty()) << "only leapgrid:: targets are modules";
}

TEST_F(ModuleLayersTest, ALayeredTreeHasNoOffence) { EXPECT_TRUE(CheckLayers(tree.path()).empty()); }

TEST_F(ModuleLayersTest, NamesEachOffence) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // A lower module including a higher one's header.
      {"low/low.cpp", "#include \"high/high.h\"\n"},
      // The deepest folder owns a header: high/sub/ is high_sub's, which high does not link.
      {"high/uses_sub.cpp", "#include \"high/sub/sub.h\"\n"},
      // A test may use its TEST_DEPS, the library may not.
      {"high/uses_top.cpp", "  #include \"top/top.h\"\n"},
  };
  for (const auto& [file, text] : cases) Write(file, text);
  // The same include as in high/uses_top.cpp, but the "_test" in the name lets it use TEST_DEPS,
  // so no line is expected for it.
  Write("high/high_test.cpp", "#include \"top/top.h\"\n");
  EXPECT_EQ(CheckLayers(tree.path()),
            (std::vector<std::string>{"high/uses_sub.cpp includes high/sub/sub.h of high_sub, which high does not link",
                                      "high/uses_top.cpp includes top/top.h of top, which high does not link",
                                      "low/low.cpp includes high/high.h of high, which low does not link"}));
}

TEST_F(ModuleLayersTest, KeepsTheEngineAndTheServicesFencedOff) {
  Write("platform/core/CMakeLists.txt", "leapgrid_module(NAME platform_core)\n");
  Write("platform/render/sdl/CMakeLists.txt",
        "leapgrid_module(NAME platform_render_sdl DEPS leapgrid::platform_core)\n");
  Write("ui/CMakeLists.txt", "leapgrid_module(NAME ui DEPS leapgrid::platform_core)\n");
  Write("services/levels/CMakeLists.txt",
        "leapgrid_module(NAME services_levels DEPS leapgrid::low leapgrid::platform_core)\n");
  EXPECT_TRUE(CheckLayers(tree.path()).empty()) << "the services may link the level model and the engine's core";

  // Only platform_core's own list changes here, yet platform_render_sdl is reported too: it
  // reaches low through platform_core, so the fence follows indirect links.
  Write("platform/core/CMakeLists.txt", "leapgrid_module(NAME platform_core DEPS leapgrid::low)\n");
  Write("services/levels/CMakeLists.txt",
        "leapgrid_module(NAME services_levels DEPS leapgrid::ui leapgrid::platform_render_sdl)\n");
  const std::string platform = ": a platform module links only platform modules";
  const std::string services = ": the services link no UI, sound or SDL module";
  EXPECT_EQ(CheckLayers(tree.path()),
            (std::vector<std::string>{"platform_core links low" + platform, "platform_render_sdl links low" + platform,
                                      "services_levels links platform_render_sdl" + services,
                                      "services_levels links ui" + services}));
}

TEST_F(ModuleLayersTest, FindsALinkCycle) {
  // low -> top -> high_sub -> high -> low: each of them links itself.
  Write("low/CMakeLists.txt", "leapgrid_module(NAME low DEPS leapgrid::top)\n");
  // One line per module on the cycle, in name order. No include offence joins them, because high
  // still links low and high_sub still links high.
  std::vector<std::string> expected;
  for (const char* name : {"high", "high_sub", "low", "top"}) {
    expected.push_back(std::string("link cycle: ") + name + " links itself through its DEPS");
  }
  EXPECT_EQ(CheckLayers(tree.path()), expected);
}

}  // namespace
}  // namespace leapgrid::layers
