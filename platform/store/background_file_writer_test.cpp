/*
 * Runs BackgroundFileWriter against a gated fake disk and then against real files. With the gate
 * shut, the writer thread stays inside one write, so the tests can pile up images and see which of
 * them reach the disk. Results come back through Finish followed by TakeOutcomes, since an outcome
 * exists only once its write has ended.
 */
#include "platform/store/background_file_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/atomic_file.h"
#include "platform/store/gated_test_disk.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

using testing::GatedDisk;

TEST(BackgroundFileWriterTest, HandOverNeverWaitsForTheDiskAndOnlyTheNewestWaitingImageIsWritten) {
  GatedDisk disk;
  // The operation captures the disk's address, so the disk is declared first and outlives the
  // writer.
  BackgroundFileWriter writer(disk.Operation());
  writer.Submit("save", "1");
  // Without this wait the thread might not have picked up "1" yet, and a later "save" image could
  // replace it.
  disk.WaitUntilAWriteStarted();
  // The disk is stuck on "1": these return at once, and 3 replaces 2 while
  // it waits; another file waits beside it.
  writer.Submit("save", "2");
  writer.Submit("other", "a");
  writer.Submit("save", "3");
  EXPECT_TRUE(writer.Busy());
  EXPECT_TRUE(writer.TakeOutcomes().empty()) << "nothing finished yet";
  disk.Open();
  writer.Finish();
  EXPECT_FALSE(writer.Busy());
  // The replacement "3" keeps the place in the queue that "2" had, so it comes before "other"
  // although it was submitted after it.
  EXPECT_EQ(disk.written(), (std::vector<std::string>{"save=1", "save=3", "other=a"}));
  const std::vector<BackgroundFileWriter::Outcome> outcomes = writer.TakeOutcomes();
  // Four images were submitted, but the replaced "2" leaves no outcome: three writes, three
  // outcomes.
  ASSERT_EQ(outcomes.size(), 3u);
  for (const auto& outcome : outcomes) EXPECT_FALSE(outcome.error.has_value()) << outcome.path;
  EXPECT_TRUE(writer.TakeOutcomes().empty()) << "each outcome is taken once";
}

TEST(BackgroundFileWriterTest, FailuresComeBackAsOutcomesInOrder) {
  GatedDisk disk;
  disk.Open();
  BackgroundFileWriter writer(disk.Operation());
  writer.Submit("save", "fail");
  // Finishing between the two submissions keeps "ok" from replacing "fail" while it waits, so both
  // are written.
  writer.Finish();
  writer.Submit("save", "ok");  // a stopped writer starts again
  writer.Finish();
  const std::vector<BackgroundFileWriter::Outcome> outcomes = writer.TakeOutcomes();
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].error, "disk full");
  EXPECT_EQ(outcomes[0].path, "save");
  EXPECT_FALSE(outcomes[1].error.has_value());
}

TEST(BackgroundFileWriterTest, WritesAtomicallyToDiskAndFinishesWhenDestroyed) {
  ScopedTempFolder folder;
  const auto path = folder.path() / "f.bin";
  {
    BackgroundFileWriter writer;
    writer.Submit(path, "first");
    writer.Submit(path, "second");
    // The folder "missing" does not exist, so this write fails; the failure must not escape from
    // the destructor at the end of the block.
    writer.Submit(folder.path() / "missing" / "f.bin", "x");
  }
  // Whether "first" was written or replaced depends on timing; the last content is "second" either
  // way.
  EXPECT_EQ(ReadWholeFile(path), "second");

  BackgroundFileWriter writer;
  writer.Submit(folder.path() / "missing" / "f.bin", "x");
  writer.Finish();
  const auto outcomes = writer.TakeOutcomes();
  ASSERT_EQ(outcomes.size(), 1u);
  ASSERT_TRUE(outcomes[0].error.has_value());
  EXPECT_NE(outcomes[0].error->find("missing"), std::string::npos) << *outcomes[0].error;
}

}  // namespace
}  // namespace leapgrid
