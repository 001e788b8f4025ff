// The test levels of content/levels/test: each one's record wins it with the
// final state it was recorded with, at the normal and at the replay speed;
// together they use every tile kind.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "level/compress_string.h"
#include "level/map_data.h"
#include "level/map_record.h"
#include "platform/services/content_root.h"
#include "play/sim/level_runner.h"

namespace leapgrid {
namespace {

struct GoldenLevel {
  std::string name;
  MapData level;
  std::vector<int32_t> record;
  int32_t steps = 0;
  std::string hash;
};

// Directory iteration has no set order, so the paths are sorted to keep the runs and their failure
// output in the same order everywhere. A wrong version only records a failure and loading goes on,
// while a missing field makes at() throw and ends the test.
std::vector<GoldenLevel> LoadGoldenLevels() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(ContentPath("levels/test"))) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<GoldenLevel> levels;
  for (const auto& file : files) {
    const nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
    EXPECT_EQ(doc.at("version").get<int>(), 1) << file;
    GoldenLevel golden;
    golden.name = file.stem().string();
    golden.level.MapTildDatasFromStr(
        CompressString::GetDatasetByString(doc.at("levelStr").get<std::string>(), UnpackLimit::kLevelGrid));
    golden.record = MapRecord::StrToTick(doc.at("record").get<std::string>());
    golden.steps = doc.at("steps").get<int32_t>();
    golden.hash = doc.at("hash").get<std::string>();
    levels.push_back(std::move(golden));
  }
  return levels;
}

TEST(GoldenReplay, EveryTestLevelIsWonByItsRecordAtBothSpeeds) {
  const std::vector<GoldenLevel> levels = LoadGoldenLevels();
  // Without a minimum count, an empty folder would let the loop below pass without playing
  // anything.
  ASSERT_GE(levels.size(), 4u);
  for (const GoldenLevel& golden : levels) {
    for (float speed : {1.0f, 0.8f}) {
      SCOPED_TRACE(fmt::format("{} at speed {}", golden.name, speed));
      LevelRunOptions options;
      // Setting the record is what selects replay; the taps stay empty.
      options.record = golden.record;
      options.timeScale = speed;
      const LevelRunResult result = RunLevel(golden.level, options);
      EXPECT_EQ(result.outcome, RunOutcome::Win) << RunOutcomeName(result.outcome) << " at step " << result.steps
                                                 << " " << result.killedBy;
      // The same stored step count and hash are expected at both speeds, because time scale
      // changes how many frames a step takes, not what the step does.
      EXPECT_EQ(result.steps, golden.steps);
      // The stored hash must be lower-case hex padded to 16 digits, since the comparison is on
      // text: 255 would be 00000000000000ff.
      EXPECT_EQ(fmt::format("{:016x}", result.finalHash), golden.hash);
    }
  }
}

TEST(GoldenReplay, TestLevelsTogetherUseEveryTileKind) {
  std::set<int32_t> used;
  for (const GoldenLevel& golden : LoadGoldenLevels()) {
    const TileGrid& grid = golden.level.mapTileDatas;
    for (int32_t y = 0; y < grid.Height(); ++y) {
      for (int32_t x = 0; x < grid.Width(); ++x) {
        // A cell code is the tile kind times ten plus its orientation, so the division drops the
        // orientation: 40 and 43 both count as kind 4.
        if (grid(x, y) != kEmptyCell) used.insert(grid(x, y) / 10);
      }
    }
  }
  for (TileType type : kTileTypes) {
    if (type == TileType::None) continue;  // a kind no tile draws
    EXPECT_TRUE(used.contains(static_cast<int32_t>(type))) << TileTypeName(type);
  }
}

}  // namespace
}  // namespace leapgrid
