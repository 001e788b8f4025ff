/*
 * Exercises the file helpers on real files in a temporary folder that belongs to the running test.
 * Fixtures are written either through GameTools or directly with a binary stream when exact bytes
 * matter. Besides returned content and exceptions, the tests count folder entries to detect
 * leftovers from writing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/shared/game_tools.h"
#include "platform/services/content_root.h"
#include "platform/store/data_folder.h"

namespace leapgrid {
namespace {

class GameToolsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps tests from sharing a folder, and the removal below clears whatever an
    // interrupted run left.
    dir = std::filesystem::temp_directory_path() /
          ("leapgrid_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
};

TEST_F(GameToolsFilesTest, WriteReplacesAndReadGivesTheTextBack) {
  const auto path = dir / "note.txt";
  GameTools::WriteFile(path, "a much longer first text");
  // Shorter than the first text, so a write that failed to truncate would leave a visible tail.
  GameTools::WriteFile(path, "生命+30\n");
  EXPECT_EQ(GameTools::ReadFile(path), "生命+30\n");
  // Only the target is left: the temporary file was renamed over it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // read.
  std::ofstream(dir / "bom.txt", std::ios::binary) << "\xEF\xBB\xBFtext";
  EXPECT_EQ(GameTools::ReadFile(dir / "bom.txt"), "text");
}

TEST_F(GameToolsFilesTest, CopyReplacesTheTargetAndBytesAreKept) {
  // The explicit length of 10 is needed because the data contains a zero byte, where a plain
  // literal conversion would stop. It also has a CR LF pair, which text mode could change.
  const std::string bytes("\x89PNG\r\n\x1A\n\0\xFF", 10);
  std::ofstream(dir / "a.png", std::ios::binary) << bytes;
  // The target exists beforehand, so the copy has to overwrite it.
  GameTools::WriteFile(dir / "b.png", "old");
  GameTools::CopyFile(dir / "a.png", dir / "b.png");
  const std::vector<uint8_t> read = GameTools::ReadPNG(dir / "b.png");
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
}

TEST_F(GameToolsFilesTest, FailuresNameThePathAndLeaveFilesAlone) {
  const auto missing = dir / "missing.txt";
  try {
    // Uses try and catch instead of EXPECT_THROW because the message is inspected as well.
    GameTools::ReadFile(missing);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("missing.txt"), std::string::npos);
  }
  EXPECT_THROW(GameTools::ReadPNG(missing), FileError);
  EXPECT_THROW(GameTools::CopyFile(missing, dir / "copy.txt"), FileError);
  EXPECT_THROW(GameTools::WriteFile(dir / "no_such_dir" / "x.txt", "text"), FileError);

  // A write that cannot replace its target (here a folder) keeps the target
  // and leaves no temporary file behind.
  std::filesystem::create_directories(dir / "taken" / "inside");
  EXPECT_THROW(GameTools::WriteFile(dir / "taken", "text"), FileError);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "inside"));
  // The only entry is "taken", which also shows that the failed copy and the failed writes above
  // created nothing in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(GameToolsFilesTest, FolderAddressesWrapTheFolders) {
  // Nothing else in this program uses the data folder, so it is left here.
  SetPersistentDataPath(dir);
  EXPECT_EQ(GameTools::PersistentDataPath(), "file://" + dir.generic_string() + "/");
  EXPECT_EQ(GameTools::StreamFilePath(), "jar:file://" + ContentRoot().generic_string() + "!/assets/");
}

}  // namespace
}  // namespace leapgrid
