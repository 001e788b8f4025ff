/*
 * Runs SaveFile against a real file in a temp folder and checks what reaches the disk, what stays
 * in memory and what a failed load leaves behind. Settings gives the tests one path and password,
 * so a file written in one mode can be read back in the other. The cached key texts are tested by
 * comparing the decrypted output with a full dump after every change.
 */
#include "platform/store/save_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/store/atomic_file.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

// GoogleTest builds a new fixture for each test, so folder_ starts empty and its files go away
// with it.
class SaveFileTest : public ::testing::Test {
 protected:
  SaveSettings Settings(bool encrypt = true) const {
    SaveSettings settings;
    settings.path = folder_.path() / "GameData.es3";
    settings.encrypt = encrypt;
    settings.password = "TestPass";
    settings.kdfIterations = 1000;
    return settings;
  }
  ScopedTempFolder folder_;
};

TEST_F(SaveFileTest, SavesGoToMemoryUntilStored) {
  SaveFile file;
  file.Save("B", 2);
  file.Save("A", {{"x", "ü"}});
  EXPECT_FALSE(std::filesystem::exists(Settings().path));
  file.StoreToDisk(Settings());

  SaveFile reread;
  reread.LoadFromDisk(Settings());
  // B comes before A because it was saved first; a sorted object would turn them round.
  EXPECT_EQ(reread.document().dump(), R"({"B":2,"A":{"x":"ü"}})") << "keys keep their first-save order";
  ASSERT_NE(reread.Find("A"), nullptr);
  EXPECT_EQ(reread.Find("Z"), nullptr);

  reread.Clear();
  EXPECT_FALSE(reread.HasKey("B"));
  reread.LoadFromDisk(Settings());
  EXPECT_TRUE(reread.HasKey("B"));
}

TEST_F(SaveFileTest, WrittenTextIsTheWholeDocumentAfterEverySave) {
  SaveFile file;
  SaveCipher reader;
  // Serialize encrypts in memory without touching the disk. `file` and `reader` both live through
  // the whole test, so their kept keys spare a derivation per step.
  auto written = [&] { return reader.Decrypt(file.Serialize(Settings()), "TestPass"); };
  // The steps build on each other: each one starts from the document and cached texts the earlier
  // ones left, so their order is part of the test.
  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"first keys", [&] { file.Save("A", 1), file.Save("B", {{"x", "ü"}}); }},
      {"a key saved again", [&] { file.Save("A", "changed"); }},
      {"a key added", [&] { file.Save("C", {1, 2, 3}); }},
      {"a text that is not UTF-8", [&] { file.Save("B", std::string("\xff")); }},
      {"cleared", [&] { file.Clear(); }},
      {"saved after the clear", [&] { file.Save("C", 4); }},
      {"read from disk", [&] {
         // 4 goes to disk, 5 stays in memory, and the load puts 4 back.
         file.StoreToDisk(Settings());
         file.Save("C", 5);
         file.LoadFromDisk(Settings());
       }},
  };
  for (const auto& c : changes) {
    c.apply();
    // The document still holds the raw \xff byte, on which a strict dump would throw, so the
    // expected text needs the same replace handling.
    EXPECT_EQ(written(), file.document().dump(-1, ' ', false, SaveFile::Document::error_handler_t::replace))
        << c.change;
  }
}

TEST_F(SaveFileTest, MissingFileLoadsEmpty) {
  SaveFile file;
  file.Save("A", 1);
  file.LoadFromDisk(Settings());
  EXPECT_TRUE(file.document().empty());
}

TEST_F(SaveFileTest, PlainModeWritesReadableJsonAndRefusesEncryptedFiles) {
  SaveFile file;
  file.Save("A", 1);
  file.StoreToDisk(Settings(false));
  auto text = ReadWholeFile(Settings().path);
  ASSERT_TRUE(text);
  EXPECT_EQ(ParseSaveDocument(*text)["A"], 1);

  file.StoreToDisk(Settings(true));
  SaveFile plainReader;
  EXPECT_THROW(plainReader.LoadFromDisk(Settings(false)), SaveFormatError);
}

TEST_F(SaveFileTest, UnreadableFileLeavesMemoryCopyAlone) {
  const char* texts[] = {"not json", "[1,2]", "{\"A\":"};
  for (const char* text : texts) {
    WriteFileAtomically(Settings().path, text);
    // With encryption on, these texts fail for lacking the magic; with it off, they fail in the
    // parser or, for [1,2], because the root is no object.
    for (bool encrypt : {true, false}) {
      SaveFile file;
      file.Save("kept", true);
      EXPECT_THROW(file.LoadFromDisk(Settings(encrypt)), SaveFormatError) << text;
      EXPECT_TRUE(file.HasKey("kept"));
    }
  }
}

}  // namespace
}  // namespace leapgrid
