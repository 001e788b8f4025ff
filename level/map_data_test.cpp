/*
 * Checks that a level keeps its values on the way between the game's record, the server's record
 * and JSON, and that bad input is refused or cut short in a fixed way. Most cases build a level
 * with FilledLevel, which wraps the grid from SmallLevel, convert it, and compare the result with
 * the source or a freshly built copy, so both helpers must return the same values on each call.
 * Tests of the default creation time pin the clock first. The last case reads a level from disk,
 * which makes it depend on the environment.
 */
#include "level/map_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "level/compress_string.h"
#include "level/grid_text.h"
#include "level/json_fields.h"
#include "level/level_format_error.h"
#include "level/map_compressed_str.h"
#include "level/tile_item.h"
#include "platform/base/log.h"

namespace leapgrid {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Codes are kind * 10 + quarter turns, so 10 is unturned ground and 113 is kind 11 turned three
// times. That turned tile at (3, 9) is the one cell in which this grid differs from the shipped
// sample.
TileGrid SmallLevel() {
  TileGrid grid(kMapWidth, kMapHeight);
  for (int x = 0; x < kMapWidth; ++x) grid(x, 0) = 10;
  grid(1, 1) = 20;
  grid(7, 1) = 40;
  grid(14, 1) = 30;
  grid(3, 9) = 113;
  return grid;
}

// The counts differ from each other and so do the three times, so a conversion that swaps two of
// them is caught. The title holds quotes and the creator holds non-ASCII text to exercise JSON
// escaping.
MapData FilledLevel() {
  MapData level;
  level.mapTileDatas = SmallLevel();
  level.likeCount = 4;
  level.dislikeCount = 1;
  level.totalLike = 3;
  level.creator = "玩家一";
  level.creatorId = "A1B2";
  level.levelId = "1234";
  level.title = "Spikes \"and\" ghosts";
  level.creatTime = DateTime(2024, 3, 5, 7, 8, 9, DateTimeKind::Utc);
  level.uploadTime = DateTime(2024, 3, 6, 10, 0, 0, DateTimeKind::Utc);
  level.modifyTime = DateTime(2024, 3, 5, 23, 59, 59, DateTimeKind::Utc);
  level.mapRecord->tick = {35, 35, 120};
  return level;
}

TEST(MapDataTest, NewRecordDefaults) {
  // The clock must be pinned before the record is built, because the default creation time is
  // taken from it.
  DateTime::ScopedClock clock(DateTime(2024, 6, 1, 12, 0, 0, DateTimeKind::Utc));
  const MapData level;
  EXPECT_TRUE(level.mapTileDatas.Empty());
  EXPECT_EQ(level.title, "");
  EXPECT_EQ(level.creatTime, DateTime(2024, 6, 1, 12, 0, 0));
  EXPECT_EQ(level.creatTime.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(level.uploadTime, DateTime::MinValue());
  EXPECT_EQ(level.modifyTime, DateTime::MinValue());
  EXPECT_FALSE(level.creator || level.creatorId || level.levelId);
  EXPECT_EQ(level.likeCount + level.dislikeCount + level.totalLike, 0);
  ASSERT_TRUE(level.mapRecord);
  EXPECT_TRUE(level.mapRecord->tick.empty());

  const NetLevelData net = level.MapDataToNetLevelData();
  EXPECT_EQ(net.Id, 0);
  // An empty grid becomes an empty level string, and an empty level string is read back as an
  // empty grid.
  EXPECT_EQ(net.LevelStr, "");
  EXPECT_EQ(net.Record, "");
  EXPECT_EQ(net.UploadTime, DateTime::MinValue());
  EXPECT_EQ(net.Weight + net.Hard + net.RecordFail, 0);
}

TEST(MapDataTest, ConvertsToTheServerShape) {
  const MapData level = FilledLevel();
  const NetLevelData net = level.MapDataToNetLevelData();
  EXPECT_EQ(net.Id, 1234);
  // Unpacking before comparing ties the test to the grid text and not to the exact packed
  // characters.
  EXPECT_EQ(CompressString::GetDatasetByString(net.LevelStr, UnpackLimit::kLevelGrid), level.MapTildDatasToStr());
  EXPECT_EQ(net.Record, "35,35,120");
  EXPECT_EQ(net.Title, level.title);
  EXPECT_EQ(net.Creator, level.creator);
  EXPECT_EQ(net.CreatorId, level.creatorId);
  EXPECT_EQ(net.LikeCount, 4);
  EXPECT_EQ(net.DislikeCount, 1);
  EXPECT_EQ(net.TotalLike, 3);
  EXPECT_EQ(net.CreatTime, level.creatTime);
  EXPECT_EQ(net.UploadTime, level.uploadTime);
  EXPECT_EQ(net.ModifyTime, level.modifyTime);
}

TEST(MapDataTest, LevelIdThatIsNoNumberGivesIdZero) {
  // Blanks around the number are accepted, but trailing letters or a value past 2147483647 give 0.
  // An Id of 0 can therefore stand for a null, empty or unreadable level id as well as a real
  // zero.
  const std::pair<std::optional<std::string>, int32_t> cases[] = {
      {std::nullopt, 0}, {"", 0}, {"abc", 0}, {"12a", 0}, {"99999999999", 0}, {" 77 ", 77}, {"-5", -5}};
  for (const auto& [id, expected] : cases) {
    SCOPED_TRACE(id.value_or("<null>"));
    MapData level;
    level.levelId = id;
    EXPECT_EQ(level.MapDataToNetLevelData().Id, expected);
  }
}

TEST(MapDataTest, LevelIdsAreReadStrictly) {
  EXPECT_EQ(ParseLevelId(std::string("42")), 42);
  EXPECT_EQ(ParseLevelId(std::string(" -7 ")), -7);
  // A failed parse is nullopt here, which keeps it apart from a real 0; LevelIdOrZero gives up
  // that distinction.
  EXPECT_EQ(ParseLevelId(std::string("4x")), std::nullopt);
  EXPECT_EQ(ParseLevelId(std::string("")), std::nullopt);
  EXPECT_EQ(ParseLevelId(std::nullopt), std::nullopt);
  EXPECT_EQ(LevelIdOrZero(std::string("99999999999")), 0);
}

TEST(MapDataTest, TakesTheServerShapeBackKeepingTheRecordObject) {
  const NetLevelData net = FilledLevel().MapDataToNetLevelData();
  MapData level;
  // Holding the pointer shows that the conversion refills the existing record instead of replacing
  // it, so whoever shares the record sees the new ticks.
  const std::shared_ptr<MapRecord> record = level.mapRecord;
  // Four old ticks against three incoming ones: appending, or overwriting only the front, would
  // leave a wrong length.
  record->tick = {1, 2, 3, 4};
  level.NetLevelDataToMapData(net);

  EXPECT_EQ(level.mapRecord, record);
  EXPECT_EQ(record->tick, (std::vector<int32_t>{35, 35, 120}));
  EXPECT_EQ(level.mapTileDatas, SmallLevel());
  EXPECT_EQ(level.levelId, "1234");
  EXPECT_EQ(level.creator, "玩家一");
  EXPECT_EQ(level.title, FilledLevel().title);
  EXPECT_EQ(level.modifyTime, FilledLevel().modifyTime);
  EXPECT_EQ(level.totalLike, 3);

  NetLevelData twelve = net;
  twelve.Record = "12,12,40";
  // An Id of 0 comes back as the text "0" and not as null, so a level without an id does not
  // return to its first state after a trip through the server's record.
  twelve.Id = 0;
  level.NetLevelDataToMapData(twelve);
  EXPECT_EQ(record->tick, (std::vector<int32_t>{12, 12, 40}));
  EXPECT_EQ(level.levelId, "0");
}

TEST(MapDataTest, BadLevelStringChangesNothingAndBadRecordKeepsItsStart) {
  MapData level = FilledLevel();
  NetLevelData net = level.MapDataToNetLevelData();
  // The title changes along with the level string, so a conversion that copied fields before
  // decoding the grid would leave "other" behind after the throw.
  net.Title = "other";
  net.LevelStr = "not a level";
  EXPECT_THROW(level.NetLevelDataToMapData(net), LevelFormatError);
  EXPECT_EQ(level.title, FilledLevel().title);
  EXPECT_EQ(level.mapTileDatas, SmallLevel());
  EXPECT_EQ(level.mapRecord->tick, (std::vector<int32_t>{35, 35, 120}));

  // This string unpacks, but its text is no grid: the first line has two cells and the second has
  // one.
  net.LevelStr = CompressString::GetStringByDataset("1,2,\n3,");
  EXPECT_THROW(level.NetLevelDataToMapData(net), LevelFormatError);

  // A valid grid text, but far wider than any level: refused while unpacking.
  std::string wide;
  for (int i = 0; i < 100000; ++i) wide += "-1,";
  net.LevelStr = CompressString::GetStringByDataset(wide);
  EXPECT_THROW(level.NetLevelDataToMapData(net), LevelFormatError);
  EXPECT_EQ(level.mapTileDatas, SmallLevel());

  // Unlike a malformed string, an empty one is accepted and clears the grid. The bad record does
  // not throw either: 5 and 6 are kept, reading stops at "oops", and the 7 after it is lost.
  net.LevelStr = "";
  net.Record = "5,6,oops,7";
  log::ScopedCapture capture;
  level.NetLevelDataToMapData(net);
  EXPECT_TRUE(level.mapTileDatas.Empty());
  EXPECT_EQ(level.mapRecord->tick, (std::vector<int32_t>{5, 6}));
  EXPECT_TRUE(capture.Contains("\"oops\""));
}

TEST(NetLevelDataTest, JsonKeysInOrderWithTextDatesAndNulls) {
  MapData level = FilledLevel();
  // An unset optional must appear as an explicit null; its key is not left out.
  level.creatorId.reset();
  NetLevelData net = level.MapDataToNetLevelData();
  net.LevelStr = "H4s=";  // shortened for the expected text
  // The whole text is compared, so key order matters. ordered_json keeps insertion order, while
  // plain json would sort the keys.
  const ordered_json j = net;
  EXPECT_EQ(j.dump(),
            R"({"Id":1234,"Title":"Spikes \"and\" ghosts","LevelStr":"H4s=","LikeCount":4,"DislikeCount":1,)"
            R"("TotalLike":3,"Creator":"玩家一","CreatorId":null,"CreatTime":"03/05/2024 07:08:09",)"
            R"("UploadTime":"03/06/2024 10:00:00","ModifyTime":"03/05/2024 23:59:59","Weight":0,"Hard":0,)"
            R"("Record":"35,35,120","RecordFail":0})");
  EXPECT_EQ(j.get<NetLevelData>(), net);
  EXPECT_EQ(json::parse(j.dump()).get<NetLevelData>(), net);
}

TEST(NetLevelDataTest, ReadsLenientlyAndNamesTheBadKey) {
  // Unknown keys are skipped and missing ones keep their defaults. A null resets an optional but
  // gives empty text for a plain string, 2.0 passes as an integer because it has no fraction, and
  // 10 PM becomes hour 22.
  const NetLevelData net = json::parse(R"({"Id": 7, "Unknown": [1, 2], "Creator": null, "Title": null,
      "UploadTime": "3/6/2024 10:00:00 PM", "Hard": 2.0})")
                               .get<NetLevelData>();
  EXPECT_EQ(net.Id, 7);
  EXPECT_EQ(net.Creator, std::nullopt);
  EXPECT_EQ(net.Title, "");
  EXPECT_EQ(net.LevelStr, "");
  EXPECT_EQ(net.UploadTime, DateTime(2024, 3, 6, 22, 0, 0));
  EXPECT_EQ(net.CreatTime, DateTime::MinValue());
  EXPECT_EQ(net.Hard, 2);

  // Each document is paired with a fragment its error message must contain. 4294967296 is 2^32, so
  // it fails on range and not on type.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"Id": "7"})", "\"Id\": expected an integer"},
      {R"({"Id": 4294967296})", "\"Id\": 4294967296 is outside the 32-bit range"},
      {R"({"LikeCount": 1.5})", "\"LikeCount\": 1.5 is not a 32-bit integer"},
      {R"({"Title": 3})", "\"Title\": expected text"},
      {R"({"CreatTime": "yesterday"})", "\"CreatTime\": \"yesterday\" is not a date-time"},
      {R"({"ModifyTime": 5})", "\"ModifyTime\": a date-time must be text"},
      {R"([1, 2])", "a level must be a JSON object"},
  };
  for (const auto& [text, fragment] : bad) {
    SCOPED_TRACE(text);
    try {
      json::parse(text).get<NetLevelData>();
      // Reached only when the read did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "read";
    } catch (const JsonFieldError& e) {
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
  }
}

TEST(MapDataTest, JsonByFieldNameRoundTrips) {
  const MapData level = FilledLevel();
  const json j = level;
  EXPECT_EQ(j.at("mapTileDatas").size(), 16u);            // columns
  EXPECT_EQ(j.at("mapTileDatas").at(14).at(1), 30);      // [x][y]
  EXPECT_EQ(j.at("mapRecord"), json::parse(R"({"tick":[35,35,120]})"));
  EXPECT_EQ(j.at("creatTime"), "03/05/2024 07:08:09");
  // This needs the ordered form, since plain json would sort creatTime ahead of mapTileDatas.
  EXPECT_TRUE(ordered_json(level).begin().key() == "mapTileDatas");

  const MapData back = json::parse(j.dump()).get<MapData>();
  EXPECT_EQ(back.mapTileDatas, level.mapTileDatas);
  EXPECT_EQ(back.creator, level.creator);
  EXPECT_EQ(back.levelId, level.levelId);
  EXPECT_EQ(back.title, level.title);
  EXPECT_EQ(back.creatTime, level.creatTime);
  EXPECT_EQ(back.uploadTime, level.uploadTime);
  EXPECT_EQ(back.modifyTime, level.modifyTime);
  EXPECT_EQ(back.totalLike, level.totalLike);
  EXPECT_EQ(back.mapRecord->tick, level.mapRecord->tick);
  // Shared pointers compare by address, so this shows that reading made a record of its own
  // although the ticks are equal.
  EXPECT_NE(back.mapRecord, level.mapRecord);
}

TEST(MapDataTest, JsonMissingKeysKeepDefaultsAndBadGridsFail) {
  // With no creatTime key in the text, the time taken from the clock at construction has to
  // survive the read.
  DateTime::ScopedClock clock(DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  const MapData partial = json::parse(R"({"title": "t", "levelId": null, "extra": 1})").get<MapData>();
  EXPECT_EQ(partial.title, "t");
  EXPECT_EQ(partial.levelId, std::nullopt);
  EXPECT_EQ(partial.creatTime, DateTime(2025, 1, 1));
  EXPECT_TRUE(partial.mapTileDatas.Empty());
  ASSERT_TRUE(partial.mapRecord);

  // Columns of unequal length, text in a cell and a null tick are errors; none of them is padded
  // or replaced by a default.
  EXPECT_THROW(json::parse(R"({"mapTileDatas": [[1, 2], [3]]})").get<MapData>(), JsonFieldError);
  EXPECT_THROW(json::parse(R"({"mapTileDatas": [[1, "a"]]})").get<MapData>(), JsonFieldError);
  EXPECT_THROW(json::parse(R"({"mapRecord": {"tick": [1, null]}})").get<MapData>(), JsonFieldError);

  // A long first column over many short ones is refused before a grid of
  // their product (10^10 cells) is made.
  json columns = json::array();
  // Column 0 sets the expected height to 100000, so column 1 with its single cell is the first
  // mismatch and is the one the message names.
  columns.push_back(std::vector<int32_t>(100000, 10));
  for (int i = 1; i < 100000; ++i) columns.push_back(json::array({10}));
  try {
    json{{"mapTileDatas", columns}}.get<MapData>();
    ADD_FAILURE() << "read";
  } catch (const JsonFieldError& e) {
    EXPECT_NE(std::string(e.what()).find("grid column 1 has 1 cells, column 0 has 100000"), std::string::npos)
        << e.what();
  }
}

TEST(LevelEntriesTest, CatalogueAndBuiltInEntries) {
  TileItem item;
  EXPECT_EQ(item.rotateUnit, 1);
  EXPECT_TRUE(item.isPaintItem);
  EXPECT_EQ(item.paintUnLock, 0);
  // One id serves both accessors: isBrush decides which of them returns it, and the other returns
  // 0.
  item.id = 12;
  EXPECT_EQ(item.TileId(), 12);
  EXPECT_EQ(item.BrushId(), 0);
  item.isBrush = true;
  EXPECT_EQ(item.TileId(), 0);
  EXPECT_EQ(item.BrushId(), 12);
  item.tileType = TileType::Saw;
  // The kind is written as its number but can be read from the number or the name; an unknown name
  // is an error.
  EXPECT_EQ(json(item).at("tileType"), 15);
  EXPECT_EQ(json(item).get<TileItem>(), item);
  EXPECT_EQ(json::parse(R"({"tileType": "Ghost_Fast"})").get<TileItem>().tileType, TileType::Ghost_Fast);
  EXPECT_THROW(json::parse(R"({"tileType": "Lava"})").get<TileItem>(), JsonFieldError);

  MapCompressedStr entry;
  entry.showIndex = 3;
  entry.compressedStr = "H4sI";
  EXPECT_EQ(json(entry).get<MapCompressedStr>(), entry);
  EXPECT_EQ(json::parse(R"({"showIndex": 2})").get<MapCompressedStr>().recordStr, "");
}

// The sample level shipped in content/ is the worked example of a floor, a
// start, a spike and the exit.
TEST(SampleLevelTest, ShippedSampleIsTheFloorStartSpikeExitLevel) {
  // Without the variable the path starts at the working directory, so the test must then run from
  // the source root.
  const char* root = std::getenv("LEAPGRID_SOURCE_DIR");
  std::ifstream file(std::string(root ? root : ".") + "/content/levels/sample.level");
  ASSERT_TRUE(file) << "content/levels/sample.level not found";
  std::string levelString;
  // Only the first line is taken, which also keeps the line break away from the unpacker.
  std::getline(file, levelString);
  const TileGrid grid = ReadGridText(CompressString::GetDatasetByString(levelString, UnpackLimit::kLevelGrid));
  TileGrid expected = SmallLevel();
  expected(3, 9) = kEmptyCell;
  EXPECT_EQ(grid, expected);
  MapTileData exit;
  // Code 30 splits into kind 3 and no turn, which is the exit.
  exit.FromSimpleData(grid(14, 1));
  EXPECT_EQ(exit, MapTileData(TileType::WinPoint, 0));
}

}  // namespace
}  // namespace leapgrid
