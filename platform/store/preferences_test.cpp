/*
 * Tests the preference store through real files in a temp folder, and through a gated disk where
 * the timing of writes matters. Closing or finishing a store is what makes its changes certain to
 * be on disk, so the tests reopen the path afterwards to check what was kept.
 */
#include "platform/store/preferences.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/gated_test_disk.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

TEST(PreferenceStoreTest, ValuesSurviveReopeningWithTheirTypes) {
  ScopedTempFolder folder;
  auto path = folder.path() / PreferenceStore::kFileName;
  {
    // The inner scope ends with the destructor, which finishes the writes before the file is
    // opened again.
    PreferenceStore prefs(path);
    prefs.SetInt("MusicToggle", 1);
    prefs.SetFloat("Audio", 1.0f);
    prefs.SetString("LocalVideo", "a.mp4");
    prefs.SetInt("gone", 3);
    prefs.DeleteKey("gone");
  }
  PreferenceStore prefs(path);
  EXPECT_EQ(prefs.GetInt("MusicToggle"), 1);
  // Proves that a whole number set as a float is still a float after the trip through JSON; as an
  // integer it would give the default 0.5.
  EXPECT_FLOAT_EQ(prefs.GetFloat("Audio", 0.5f), 1.0f);
  EXPECT_EQ(prefs.GetString("LocalVideo"), "a.mp4");
  EXPECT_FALSE(prefs.HasKey("gone"));
  // Another type than stored, or no entry, gives the default.
  EXPECT_EQ(prefs.GetInt("Audio", 7), 7);
  EXPECT_FLOAT_EQ(prefs.GetFloat("MusicToggle", 0.25f), 0.25f);
  EXPECT_EQ(prefs.GetString("none", "d"), "d");
}

TEST(PreferenceStoreTest, DamagedFileIsMovedAsideNotLost) {
  ScopedTempFolder folder;
  auto path = folder.path() / PreferenceStore::kFileName;
  // Puts text on disk that cannot be parsed, before a store opens it.
  WriteFileAtomically(path, "{broken");
  PreferenceStore prefs(path);
  EXPECT_FALSE(prefs.HasKey("MusicToggle"));
  auto aside = path;
  aside += ".damaged";
  EXPECT_EQ(ReadWholeFile(aside), "{broken");
  prefs.SetInt("SoundToggle", 0);
  // Opened while the first store may still be writing: it reads the change.
  EXPECT_EQ(PreferenceStore(path).GetInt("SoundToggle", 1), 0);
}

TEST(PreferenceStoreTest, ASliderDragNeverWaitsForTheDiskAndTheNewestValueIsWrittenLast) {
  // Declared before the store, whose writer calls into it until the store is destroyed.
  testing::GatedDisk disk;
  ScopedTempFolder folder;
  PreferenceStore prefs(folder.path() / PreferenceStore::kFileName, disk.Operation());
  // The key is still absent, so even 0.0 counts as a change and starts a write.
  prefs.SetFloat("Audio", 0.0f);
  disk.WaitUntilAWriteStarted();
  // The disk is stuck on the first image: every step of the drag returns at
  // once, each replacing the image that waits.
  for (int step = 1; step <= 8; ++step) prefs.SetFloat("Audio", static_cast<float>(step) / 8.0f);
  // The getter reads memory, so it sees the last step while the disk is still held.
  EXPECT_FLOAT_EQ(prefs.GetFloat("Audio"), 1.0f);
  disk.Open();
  prefs.Finish();
  const std::vector<std::string> written = disk.written();
  // Nine changes make two writes: the first image, and the one left waiting after steps 1 to 8
  // replaced each other.
  ASSERT_EQ(written.size(), 2u);
  const auto audio = [](const std::string& entry) {
    // An entry reads "preferences.json={...}"; the JSON starts after the first equals sign.
    return nlohmann::json::parse(entry.substr(entry.find('=') + 1)).at("Audio").get<double>();
  };
  EXPECT_EQ(audio(written[0]), 0.0);
  EXPECT_EQ(audio(written[1]), 1.0);
  EXPECT_FALSE(prefs.lastWriteError().has_value());
}

TEST(PreferenceStoreTest, AFailedWriteIsReportedOnceAndItsValuesGoWithTheNextChange) {
  ScopedTempFolder folder;
  // The parent folder does not exist yet, so writes fail until the test creates it.
  const auto path = folder.path() / "missing" / PreferenceStore::kFileName;
  log::ScopedCapture log;
  {
    PreferenceStore prefs(path);
    prefs.SetInt("MusicToggle", 0);
    // This image may replace the first or follow it as a second failed write; the count below is
    // one in both cases, because a run of failures is logged once.
    prefs.SetFloat("Audio", 0.5f);
    prefs.Finish();
    ASSERT_TRUE(prefs.lastWriteError().has_value());
    EXPECT_EQ(prefs.GetInt("MusicToggle", 1), 0) << "kept for this run";
    const auto failures = std::count_if(log.lines().begin(), log.lines().end(), [](const log::ScopedCapture::Line& line) {
      return line.level == log::Level::Error && line.text.find("Preferences not saved") != std::string::npos;
    });
    EXPECT_EQ(failures, 1);

    std::filesystem::create_directory(path.parent_path());
    // The new change submits the full set of values, which carries the two unsaved ones to disk
    // with it.
    prefs.SetString("LocalVideo", "a.mp4");
    prefs.Finish();
    EXPECT_FALSE(prefs.lastWriteError().has_value());
  }
  // Reads from the file alone, showing that the values of the failed writes arrived.
  PreferenceStore reopened(path);
  EXPECT_EQ(reopened.GetInt("MusicToggle", 1), 0);
  EXPECT_FLOAT_EQ(reopened.GetFloat("Audio"), 0.5f);
  EXPECT_EQ(reopened.GetString("LocalVideo"), "a.mp4");
}

}  // namespace
}  // namespace leapgrid
