/*
 * Checks the precedence of the data folder rules through a fake environment, so neither the real
 * variables nor the disk play a part. Each case supplies a command line and a map of variables to
 * ResolveDataFolder and compares the path that comes back.
 */
#include "platform/store/data_folder.h"

#include <map>

#include <gtest/gtest.h>

namespace leapgrid {
namespace {

struct FolderCase {
  const char* name;
  std::filesystem::path commandLine;
  std::map<std::string, std::string> environment;
  std::filesystem::path expected;
};

TEST(DataFolderTest, FirstMatchingRuleWins) {
  const FolderCase cases[] = {
      {"command line beats everything", "/cli", {{"LEAPGRID_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}}, "/cli"},
      {"environment variable beats XDG", "", {{"LEAPGRID_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}}, "/env"},
      {"XDG data home", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/leapgrid"},
      {"relative XDG is ignored", "", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}}, "/home/p/.local/share/leapgrid"},
      {"empty variables count as unset", "", {{"LEAPGRID_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
       "/h/.local/share/leapgrid"},
  };
  for (const FolderCase& c : cases) {
    // Reports an empty value as absent, as SystemEnvironment does, because ResolveDataFolder
    // relies on its lookup for that.
    auto lookup = [&](const std::string& name) -> std::optional<std::string> {
      auto it = c.environment.find(name);
      if (it == c.environment.end() || it->second.empty()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(ResolveDataFolder(c.commandLine, lookup), c.expected) << c.name;
  }
}

TEST(DataFolderTest, NoRuleGivesAClearError) {
  // With no command line and no variable set, the last rule fails too and the resolver must throw
  // rather than return an empty path.
  auto nothing = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_THROW(ResolveDataFolder({}, nothing), std::runtime_error);
}

}  // namespace
}  // namespace leapgrid
