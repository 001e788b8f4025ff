#include "platform/store/preferences.h"

#include <gtest/gtest.h>

#include "platform/store/atomic_file.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

TEST(PreferenceStoreTest, ValuesSurviveReopeningWithTheirTypes) {
  ScopedTempFolder folder;
  auto path = folder.path() / PreferenceStore::kFileName;
  {
    PreferenceStore prefs(path);
    prefs.SetInt("MusicToggle", 1);
    prefs.SetFloat("Audio", 1.0f);
    prefs.SetString("LocalVideo", "a.mp4");
    prefs.SetInt("gone", 3);
    prefs.DeleteKey("gone");
  }
  PreferenceStore prefs(path);
  EXPECT_EQ(prefs.GetInt("MusicToggle"), 1);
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
  WriteFileAtomically(path, "{broken");
  PreferenceStore prefs(path);
  EXPECT_FALSE(prefs.HasKey("MusicToggle"));
  auto aside = path;
  aside += ".damaged";
  EXPECT_EQ(ReadWholeFile(aside), "{broken");
  prefs.SetInt("SoundToggle", 0);
  EXPECT_EQ(PreferenceStore(path).GetInt("SoundToggle", 1), 0);
}

}  // namespace
}  // namespace leapgrid
