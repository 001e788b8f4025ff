/*
 * Checks the defaults of the stored records, their trip through JSON text and the rules for
 * reading incomplete or malformed input. ReadBack drives the round trips, comparing whole records
 * through their defaulted equality, and ReadIntKeyMap reaches the integer-key rules without a
 * record around them. The cases work on values in memory and never touch the save store, so they
 * need no fixture and can run in any order.
 */
#include <gtest/gtest.h>

#include "data/application_data.h"
#include "data/favorite_level.h"
#include "data/game_date_time.h"
#include "data/guide.h"
#include "data/level_data.h"
#include "data/override_game_data.h"
#include "data/player_data.h"

namespace leapgrid {
namespace {

// Goes through dumped text rather than a Json value alone, so number formatting, string escapes
// and parsing are part of what is compared.
template <typename T>
T ReadBack(const T& value) {
  return Json::parse(Json(value).dump()).get<T>();
}

// Wraps the read, which fills an existing map, as one expression that EXPECT_THROW and EXPECT_EQ
// can use.
std::map<int32_t, int32_t> ReadIntKeyMap(const Json& json) {
  std::map<int32_t, int32_t> map;
  json_fields::ReadValue(json, map);
  return map;
}

TEST(RecordsTest, NewPlayerDefaults) {
  PlayerData player;
  EXPECT_EQ(player.health, 30);
  EXPECT_EQ(player.coin, 0);
  EXPECT_EQ(player.roles, std::vector<int32_t>{0});
  EXPECT_EQ(player.spriteId, 0);
  EXPECT_EQ(player.maxCreatLevelCount, 10);
  EXPECT_FALSE(player.playerId.has_value());
  EXPECT_EQ(Guide{}, Guide{}) << "sanity";
  // Walking the JSON form reaches each flag without naming it. A flag added to the written fields
  // changes the count below, which has to be raised with it.
  Json guide = Guide{};
  for (const auto& [name, flag] : guide.items()) EXPECT_FALSE(flag.get<bool>()) << name;
  EXPECT_EQ(guide.size(), 11u);
}

TEST(RecordsTest, InitGivesAGuidAndAShortName) {
  PlayerData first;
  first.Init();
  ASSERT_TRUE(first.playerId && first.playerName);
  EXPECT_EQ(first.playerId->size(), 32u);
  EXPECT_EQ(first.playerId->find_first_not_of("0123456789abcdef"), std::string::npos);
  // Seven characters of "Player_" plus four of the id.
  EXPECT_EQ(first.playerName->size(), 11u);
  EXPECT_EQ(*first.playerName, "Player_" + first.playerId->substr(0, 4));
  PlayerData second;
  second.Init();
  EXPECT_NE(first.playerId, second.playerId);
}

// Each player field gets a value other than its default. A field left out of to_json or from_json
// would come back as its default and make the records unequal; a new field needs a line here to be
// covered.
TEST(RecordsTest, EveryFieldSurvivesAWriteAndRead) {
  PlayerData player;
  player.Init();
  player.email = "a@b.c";
  player.spriteId = 3;
  player.roles = {0, 3};
  player.isCreator = true;
  player.coin = 12;
  player.health = 7;
  player.dieCount = 1;
  player.winCount = 2;
  player.tryLevelCount = 3;
  player.uploadLevels = {41, 42};
  player.uploadLevelCount = 2;
  player.maxCreatLevelCount = 11;
  EXPECT_EQ(ReadBack(player), player);

  Guide guide;
  guide.healthTip = guide.firstLevel = guide.roleTip = true;
  EXPECT_EQ(ReadBack(guide), guide);

  // Flags are switched in both directions, isShowBanner to true and isEasyReward to false, so a
  // reader that yields one fixed value cannot pass.
  OverrideGameData tuning;
  tuning.serverUrl = "http://x:1";
  tuning.origHealth = 60;
  tuning.isShowBanner = true;
  tuning.isEasyReward = false;
  tuning.uploadDataTime = 5;
  tuning.maxDefultCreatLevelCount = 3;
  EXPECT_EQ(ReadBack(tuning), tuning);

  ApplicationData app;
  app.appVerson = "1.2";
  app.channel = "TapTap";
  app.newsTip = {"n1"};
  app.isBlockRewardAds = true;
  app.adsVoucherCount = 2;
  app.todayAdsPlayCount = 4;
  app.adsPlayCountDic = {{"Health", 3}};
  app.todayAdsPlayCountDic = {{"Record", 1}};
  app.emailData.host = "smtp.example";
  app.emailData.password = "secretsecretsecr";
  app.changePlayerName = 1;
  EXPECT_EQ(ReadBack(app), app);

  GameDateTime times;
  times.lastPlayTime = DateTime(2024, 3, 5, 7, 8, 9);
  times.lastEnterDate = DateTime(2024, 3, 5);
  // A half is exact in binary floating point, so the float can be compared for equality after its
  // trip through text.
  times.totalPlayTime = 612.5f;
  times.lastUploadTime = DateTime(2023, 12, 31, 23, 59, 59);
  EXPECT_EQ(ReadBack(times), times);
  // Pins the stored form itself, month before day, which the round trip above cannot see: a writer
  // and reader that both swapped them would still agree.
  EXPECT_EQ(Json(times)["lastPlayTime"], "03/05/2024 07:08:09");

  LevelData level{true, true, -1, 4, 3};
  EXPECT_EQ(ReadBack(level), level);

  FavoriteLevel favourite{"最爱", {5, 9}};
  EXPECT_EQ(ReadBack(favourite), favourite);
}

TEST(RecordsTest, MissingKeysKeepDefaultsAndUnknownKeysAreSkipped) {
  // Remote tuning values without uploadDataTime keep 180.
  auto tuning = Json::parse(R"({"coinAddHealth": 40, "somethingNew": [1, 2]})").get<OverrideGameData>();
  EXPECT_EQ(tuning.coinAddHealth, 40);
  EXPECT_EQ(tuning.uploadDataTime, 180);
  EXPECT_EQ(tuning.serverUrl, OverrideGameData{}.serverUrl);

  // Three cases in one text: a wrapped counter, a plain one, and a null that counts as a missing
  // key. The absent roles keep their starting role.
  auto player = Json::parse(R"({"coin": {"value": 12}, "health": 9, "playerId": null})").get<PlayerData>();
  EXPECT_EQ(player.coin, 12) << "the cloud package's counter form reads too";
  EXPECT_EQ(player.health, 9);
  EXPECT_EQ(player.roles, std::vector<int32_t>{0});

  // The defaults rule holds inside nested records too: giving only the host must not clear the
  // password.
  auto app = Json::parse(R"({"emailData": {"host": "h"}})").get<ApplicationData>();
  EXPECT_EQ(app.emailData.host, "h");
  EXPECT_EQ(app.emailData.password, EmailData{}.password);
}

TEST(RecordsTest, WrongShapesAreErrors) {
  // Each text breaks one rule: text or a boolean for a number, a fraction, 1e12 beyond 32 bits, a
  // number for a list, a boolean or a name, and an array where the record's object belongs.
  const char* players[] = {R"({"coin": "many"})", R"({"coin": true})", R"({"health": 1.5})", R"({"dieCount": 1e12})",
                           R"({"roles": 3})", R"({"isCreator": 1})", R"([1])",
                           R"({"playerName": 5})"};
  for (const char* text : players) {
    EXPECT_ANY_THROW(Json::parse(text).get<PlayerData>()) << text;
  }
  EXPECT_ANY_THROW(Json::parse(R"({"lastPlayTime": "yesterday"})").get<GameDateTime>());
  // A key must be a whole decimal number that fits in 32 bits. 99999999999 exceeds 2147483647, and
  // " 1" shows that leading space is not skipped.
  const char* keys[] = {"x1", "", "1.5", "99999999999", " 1"};
  for (const char* key : keys) {
    Json map = Json::object();
    map[key] = 1;
    EXPECT_THROW(ReadIntKeyMap(map), JsonFieldError) << key;
  }
  Json good = {{"-3", -1}, {"17", 1}};
  EXPECT_EQ(ReadIntKeyMap(good), (std::map<int32_t, int32_t>{{-3, -1}, {17, 1}}));
}

}  // namespace
}  // namespace leapgrid
