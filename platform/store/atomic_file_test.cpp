#include "platform/store/atomic_file.h"

#include <gtest/gtest.h>

#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

size_t EntriesIn(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
  ScopedTempFolder folder;
  auto path = folder.path() / "f.bin";
  EXPECT_FALSE(ReadWholeFile(path).has_value());
  WriteFileAtomically(path, std::string("first, long contents\0with a zero", 32));
  WriteFileAtomically(path, "second");
  EXPECT_EQ(ReadWholeFile(path), "second");
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(AtomicFileTest, FailedReplaceKeepsTargetAndRemovesTemporary) {
  ScopedTempFolder folder;
  // A non-empty folder in the target's place makes the final rename fail.
  auto path = folder.path() / "target";
  std::filesystem::create_directory(path);
  WriteFileAtomically(path / "inner", "kept");
  EXPECT_THROW(WriteFileAtomically(path, "new"), StoreIoError);
  EXPECT_EQ(ReadWholeFile(path / "inner"), "kept");
  EXPECT_EQ(EntriesIn(folder.path()), 1u);
  EXPECT_THROW(ReadWholeFile(path), StoreIoError);
}

TEST(AtomicFileTest, MissingFolderIsAnError) {
  ScopedTempFolder folder;
  EXPECT_THROW(WriteFileAtomically(folder.path() / "no" / "f", "x"), StoreIoError);
}

}  // namespace
}  // namespace leapgrid
