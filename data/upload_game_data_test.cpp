/*
 * Exercises the cloud package in both directions: built from the store, turned into JSON text,
 * read back and applied over local progress. Sample supplies a fixed package for the text and
 * apply cases, while the store case copies live records instead. The tests share the static
 * GameDataManager state, which the fixture points at a temporary folder and loads anew before each
 * case. Applying is checked twice, in memory and again after a simulated restart, so both the
 * assignments and the flush are covered.
 */
#include "data/upload_game_data.h"

#include "data/device_key.h"
#include "data/save_store_test_fixture.h"

namespace leapgrid {
namespace {

using GDM = GameDataManager;

class UploadGameDataTest : public SaveStoreTest {
 protected:
  // The base set-up must come first: it points the store at the temporary folder, and the load
  // then works on that folder.
  void SetUp() override {
    SaveStoreTest::SetUp();
    GDM::GameStartLoadData();
  }

  // The password is set to what ToJson writes; with another one the package could not compare
  // equal after a round trip.
  static UploadGameData Sample() {
    UploadGameData package;
    package.uploadTime = DateTime(2024, 6, 1, 12, 30, 0);
    package.playerData.playerId = "0123456789abcdef0123456789abcdef";
    package.playerData.playerName = "Player_0123";
    package.playerData.coin = 12;
    package.playerData.health = 44;
    package.playerData.dieCount = 3;
    package.playerData.winCount = 4;
    package.playerData.tryLevelCount = 7;
    package.playerData.roles = {0, 2};
    package.gameDateTime.totalPlayTime = 601;
    package.gameDateTime.lastEnterDate = DateTime(2024, 6, 1);
    package.appData.todayAdsPlayCount = 2;
    package.appData.emailData.password = "";
    package.defalutLevelDataDic = {{0, LevelData{true, true, 0, 1, 0}}, {1, LevelData{true, false, 0, 2, 2}}};
    package.passedLevelIds = {10, 11};
    package.unlockRecordIds = {11};
    package.likeDic = {{10, 1}, {12, -1}};
    package.favoriteLevels = {FavoriteLevel{"我的收藏", {10, 12}}};
    package.guide.firstLevel = true;
    return package;
  }
};

TEST_F(UploadGameDataTest, PackageReadsBackEqualWithCountersAsValueObjects) {
  const UploadGameData package = Sample();
  const std::string text = package.ToJson();
  EXPECT_EQ(UploadGameData::FromJson(text), package);

  // Looks at the raw JSON because the comparison above cannot tell the counter forms apart:
  // FromJson would read plain numbers just as well.
  Json json = Json::parse(text);
  EXPECT_EQ(json["playerData"]["coin"], (Json{{"value", 12}}));
  for (const char* counter : kPlayerCounterFields) EXPECT_TRUE(json["playerData"][counter].is_object()) << counter;
  EXPECT_EQ(json["uploadTime"], "06/01/2024 12:30:00");
  EXPECT_EQ(json["likeDic"], (Json{{"10", 1}, {"12", -1}}));
  std::vector<std::string> keys;
  // Json is an ordered type, so the keys come out as they were written and the list below fixes
  // the declaration order.
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"uploadTime", "playerData", "gameDateTime", "appData",
                                            "defalutLevelDataDic", "passedLevelIds", "unlockRecordIds", "likeDic",
                                            "favoriteLevels", "guide"}));
}

TEST_F(UploadGameDataTest, TextOutsidePrintableAsciiIsEscaped) {
  UploadGameData package = Sample();
  package.favoriteLevels[0].title = "我的收藏";
  package.playerData.playerName = "a\"b\\c\nd\x7f😀";
  const std::string text = package.ToJson();
  // Read as unsigned so that a stray UTF-8 byte shows as 128 or more in the failure message
  // instead of a negative number.
  for (unsigned char c : text) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << static_cast<int>(c);
  EXPECT_NE(text.find(R"("title":"\u6211\u7684\u6536\u85cf")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("a\"b\\c\u000ad\u007f\ud83d\ude00")"), std::string::npos) << text;
  UploadGameData back = UploadGameData::FromJson(text);
  EXPECT_EQ(back.favoriteLevels[0].title, "我的收藏");
  EXPECT_EQ(back.playerData.playerName, package.playerData.playerName);
}

TEST_F(UploadGameDataTest, BuiltFromTheStoreWithoutTheMailPassword) {
  GDM::playerData.coin = 9;
  GDM::passedLevelIds = {5};
  GDM::tryLevelIds = {5, 6};
  UploadGameData package;
  package.GetUploadGameData();
  EXPECT_EQ(package.playerData, GDM::playerData);
  EXPECT_EQ(package.passedLevelIds, GDM::passedLevelIds);
  EXPECT_NE(package.uploadTime, DateTime::MinValue());
  // Without a password in the store, the check that the text leaves it out would prove nothing.
  ASSERT_FALSE(GDM::appData.emailData.password.empty());
  Json json = Json::parse(package.ToJson());
  EXPECT_EQ(json["appData"]["emailData"]["password"], "");
  EXPECT_EQ(json["appData"]["emailData"]["host"], GDM::appData.emailData.host);
  // ToJson clears the password in its own JSON value, so the package still holds it.
  EXPECT_EQ(package.appData.emailData.password, GDM::appData.emailData.password) << "the package itself is a copy";
  // Makes sure a well-formed key exists before searching for it, as the absence of a malformed one
  // would say little.
  ASSERT_TRUE(IsDeviceKey(GDM::deviceKey));
  EXPECT_EQ(package.ToJson().find(GDM::deviceKey), std::string::npos) << "the device key never leaves the device";
}

TEST_F(UploadGameDataTest, ApplyingReplacesProgressAndResetsTheRest) {
  // A host that differs from the package's makes it visible which mail settings survive. The copy
  // is taken before SaveToFile, which resets the store.
  GDM::appData.emailData.host = "mail.in.use";
  const EmailData mailInUse = GDM::appData.emailData;
  // From here on, the store gets values the package does not carry; applying it has to return them
  // to their defaults.
  GDM::overrideGameData.origHealth = 99;
  CreatorLevelData own;
  own.mapData = std::make_shared<MapData>();
  GDM::creatorLevelDataList = {own};
  GDM::tryLevelIds = {1};
  GDM::netLevelDataDic[0] = LevelData{};
  const std::string deviceKey = GDM::deviceKey;

  // Passing through text gives the package the shape of a real download, wrapped counters
  // included.
  UploadGameData downloaded = UploadGameData::FromJson(Sample().ToJson());
  downloaded.SaveToFile();
  EXPECT_EQ(GDM::deviceKey, deviceKey) << "the installation keeps its key under the downloaded player";

  EXPECT_EQ(GDM::playerData, Sample().playerData);
  EXPECT_EQ(GDM::defalutLevelDataDic, Sample().defalutLevelDataDic);
  EXPECT_EQ(GDM::favoriteLevels, Sample().favoriteLevels);
  EXPECT_TRUE(GDM::guide.firstLevel);
  EXPECT_EQ(GDM::appData.todayAdsPlayCount, 2);
  EXPECT_EQ(GDM::appData.emailData, mailInUse) << "mail keeps the settings in use, not the empty password";
  EXPECT_TRUE(GDM::creatorLevelDataList.empty());
  EXPECT_TRUE(GDM::tryLevelIds.empty());
  EXPECT_TRUE(GDM::netLevelDataDic.empty());
  EXPECT_EQ(GDM::overrideGameData, OverrideGameData{});

  // Flushed: a restart reads the package's player.
  Restart();
  // Restart drops the records in memory and loads from the folder, so these values can only come
  // from the written file.
  EXPECT_EQ(GDM::playerData, Sample().playerData);
  EXPECT_EQ(GDM::likeDic, Sample().likeDic);
  EXPECT_EQ(GDM::deviceKey, deviceKey);
}

TEST_F(UploadGameDataTest, MissingFieldsAreDefaultsAndBadTextChangesNothing) {
  UploadGameData partial = UploadGameData::FromJson(R"({"playerData": {"coin": {"value": 3}}, "extra": 1})");
  EXPECT_EQ(partial.playerData.coin, 3);
  EXPECT_EQ(partial.guide, Guide{});
  EXPECT_TRUE(partial.favoriteLevels.empty());

  GDM::playerData.coin = 6;
  // FileBytes waits for pending writes, so a late one cannot alter the file between the two
  // readings.
  const auto before = FileBytes();
  // Covers text that is not JSON, an array at the top, a key that is no integer, a counter holding
  // text and an unreadable time. The last has 100,000 nested arrays under a key that would
  // otherwise be skipped; it must still end in the same exception.
  const std::string bad[] = {"", "{", "[]", R"({"likeDic": {"x": 1}})", R"({"playerData": {"coin": {"value": "3"}}})",
                             R"({"uploadTime": "soon"})",
                             R"({"extra":)" + std::string(100000, '[') + std::string(100000, ']') + "}"};
  // The message is cut to 40 characters because the nested text is over 200,000 long.
  for (const std::string& text : bad) EXPECT_THROW(UploadGameData::FromJson(text), std::invalid_argument) << text.substr(0, 40);
  EXPECT_EQ(GDM::playerData.coin, 6);
  EXPECT_EQ(FileBytes(), before);
}

}  // namespace
}  // namespace leapgrid
