/*
 * Checks the layout and packing of the cloud copies on plain values, with no backend or scene. The
 * slot tests fix which key a date gives and the full set of keys one upload writes. The package
 * tests send a save through PackCopy and UnpackCopy and feed UnpackCopy text it must refuse. The
 * last test follows "Last" through FindLastCopy to each of its three results.
 */
#include "cloud/cloud_save_package.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "level/compress_string.h"

namespace leapgrid::cloud_save {
namespace {

TEST(CloudSaveSlots, TheSlotIsTheLocalDayOfTheMonthModuloThree) {
  // The time of day plays no part: 4 June at 23:59:59 still gives 4 % 3 = 1.
  const std::pair<DateTime, const char*> cases[] = {
      {DateTime(2024, 6, 3, 0, 0, 0), "0"},   {DateTime(2024, 6, 4, 23, 59, 59), "1"},
      {DateTime(2024, 6, 5, 12, 0, 0), "2"},  {DateTime(2024, 1, 31, 8, 0, 0), "1"},
      {DateTime(2024, 2, 1, 8, 0, 0), "1"},   // day 31 and the next day 1 share a slot
      {DateTime(2024, 2, 29, 8, 0, 0), "2"},
  };
  for (const auto& [when, slot] : cases) EXPECT_EQ(SlotKey(when), slot) << when.ToString();
}

TEST(CloudSaveSlots, AnUploadWritesItsSlotNamesItLastAndEmptiesTheOldKeys) {
  const auto write = UploadWrite("2", "packed");
  // Comparing whole maps also fails on any key written beyond these six.
  const std::map<std::string, std::string> expected = {{"2", "packed"}, {"Last", "2"}, {"3", ""},
                                                       {"4", ""},       {"5", ""},      {"6", ""}};
  EXPECT_EQ(write, expected);
}

TEST(CloudSavePackage, ACopyReadsBackWithQuotesBackslashesLineBreaksAndChinese) {
  UploadGameData package;
  package.uploadTime = DateTime(2024, 6, 1, 12, 30, 0);
  package.playerData.playerId = "0123456789abcdef";
  package.playerData.playerName = "小明_42";
  package.playerData.coin = 12;
  package.favoriteLevels = {FavoriteLevel{"我的\"最爱\"\\ 第一\n行", {10, 12}}};
  package.likeDic = {{10, 1}};
  package.appData.emailData.password = "";  // never travels
  const std::string packed = PackCopy(package);
  // The stored text is Base64 of gzip, of pure ASCII JSON.
  const std::string json = CompressString::GetDatasetByString(packed, UnpackLimit::kCloudPackage);
  // Besides proving that Chinese text is escaped, the range shuts out raw line breaks.
  for (char c : json) EXPECT_TRUE(c >= ' ' && c <= '~') << json;
  EXPECT_EQ(UnpackCopy(packed), package);
}

TEST(CloudSavePackage, WhatIsNotAPackageIsRefused) {
  // One byte over the limit once inflated, though the packed text is far shorter, since a run of
  // spaces compresses well.
  const std::string bomb = CompressString::GetStringByDataset(std::string(UnpackLimit::kCloudPackage + 1, ' '));
  const std::pair<const char*, std::string> cases[] = {
      {"not Base64", "%%%"},
      {"empty", ""},
      {"not JSON", CompressString::GetStringByDataset("hello")},
      {"a field of the wrong shape", CompressString::GetStringByDataset(R"({"passedLevelIds": "x"})")},
      {"inflates past the limit", bomb},
  };
  for (const auto& [what, text] : cases) {
    // The type matters: ApplyCopy catches only std::invalid_argument, so UnpackCopy has to turn a
    // LevelFormatError into one.
    EXPECT_THROW(UnpackCopy(text), std::invalid_argument) << what;
  }
}

TEST(CloudSavePackage, ACopyEscapedOnceMoreStillReads) {
  UploadGameData package;
  package.playerData.playerName = "名";
  // The whole JSON escaped once more, as a writer that escapes its text does.
  std::string json = package.ToJson();
  std::string escaped;
  for (char c : json) {
    // Escaping these two is enough, as the JSON holds no raw control characters. It now starts
    // with {\" and cannot be parsed, which sends UnpackCopy to its unescaping retry.
    if (c == '\\' || c == '"') escaped.push_back('\\');
    escaped.push_back(c);
  }
  EXPECT_EQ(UnpackCopy(CompressString::GetStringByDataset(escaped)).playerData.playerName, "名");
}

TEST(CloudSaveLast, LastLeadsToTheNewestCopy) {
  using Kind = LastCopy::Kind;
  struct Case {
    const char* what;
    std::map<std::string, std::string> data;
    Kind kind;
    std::string copy;
  };
  // The first account is not empty, only without "Last". In the second, slot "0" holds a copy, but
  // it is not taken in place of the missing "1".
  const Case cases[] = {
      {"never uploaded", {{"Other", "x"}}, Kind::NeverUploaded, ""},
      {"names a missing key", {{"Last", "1"}, {"0", "a"}}, Kind::Missing, ""},
      {"found", {{"Last", "1"}, {"0", "a"}, {"1", "b"}}, Kind::Found, "b"},
  };
  for (const Case& c : cases) {
    const LastCopy last = FindLastCopy(c.data);
    EXPECT_EQ(last.kind, c.kind) << c.what;
    EXPECT_EQ(last.packedCopy, c.copy) << c.what;
  }
}

}  // namespace
}  // namespace leapgrid::cloud_save
