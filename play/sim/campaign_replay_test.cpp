// The built-in levels ("MapDataSO"): each demonstration record wins its level
// at the normal and at the replay speed, in the steps and with the final state
// kept in content/levels/campaign/golden.json; together the levels use every
// tile kind and both turns of the gravity flipper, each kind no earlier than
// the editor's paint bar unlocks it.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "level/compress_string.h"
#include "level/level_lint.h"
#include "level/map_data.h"
#include "level/map_record.h"
#include "platform/services/content_root.h"
#include "play/sim/level_runner.h"
#include "play/sim/play_assets.h"

namespace leapgrid {
namespace {

// One built-in level with its expected result. The grid and record come from the play assets, the
// name, steps and hash from golden.json; an empty name marks a level that has no entry there.
struct CampaignLevel {
  std::string name;
  MapData level;
  std::vector<int32_t> record;
  int32_t steps = 0;
  std::string hash;
};

// Read once: the test list is made from it.
const std::vector<CampaignLevel>& Campaign() {
  // Built on the first call, so it makes no difference whether test registration or a test body
  // asks first. A missing key in the golden file throws from here.
  static const std::vector<CampaignLevel> levels = [] {
    const PlayAssets assets = ReadPlayAssets(ContentRoot());
    const nlohmann::json golden = nlohmann::json::parse(std::ifstream(ContentPath("levels/campaign/golden.json")));
    const nlohmann::json& entries = golden.at("levels");
    std::vector<CampaignLevel> out;
    for (size_t i = 0; i < assets.maps->defaultMapStrs.size(); ++i) {
      const MapCompressedStr& entry = assets.maps->defaultMapStrs[i];
      CampaignLevel level;
      level.level.MapTildDatasFromStr(CompressString::GetDatasetByString(entry.compressedStr, UnpackLimit::kLevelGrid));
      level.record = MapRecord::StrToTick(entry.recordStr);
      // Levels and golden entries are paired by position. A level beyond the end of the list keeps
      // its empty name, so its own test fails with a message instead of the whole list failing to
      // load.
      if (i < entries.size()) {
        level.name = entries[i].at("name").get<std::string>();
        level.steps = entries[i].at("steps").get<int32_t>();
        level.hash = entries[i].at("hash").get<std::string>();
      }
      out.push_back(std::move(level));
    }
    return out;
  }();
  return levels;
}

std::map<int32_t, size_t> FirstLevelOfEachKind() {
  std::map<int32_t, size_t> first;
  for (size_t i = 0; i < Campaign().size(); ++i) {
    const TileGrid& grid = Campaign()[i].level.mapTileDatas;
    for (int32_t y = 0; y < grid.Height(); ++y) {
      for (int32_t x = 0; x < grid.Width(); ++x) {
        // A cell holds its kind times ten plus a last digit, so 57 would be kind 5. Levels are
        // visited in ascending order and try_emplace leaves an existing entry alone, so the lowest
        // level index stays.
        if (grid(x, y) != kEmptyCell) first.try_emplace(grid(x, y) / 10, i);
      }
    }
  }
  return first;
}

// The parameter is the level's index in Campaign(), counted from 0, while messages count from 1.
class CampaignReplay : public testing::TestWithParam<size_t> {};

TEST_P(CampaignReplay, TheRecordWinsAtBothSpeedsWithTheKeptFinalState) {
  const CampaignLevel& golden = Campaign()[GetParam()];
  ASSERT_FALSE(golden.name.empty()) << "golden.json lacks level " << GetParam() + 1;
  EXPECT_TRUE(LintLevel(golden.level.mapTileDatas).empty());
  ASSERT_FALSE(golden.record.empty()) << "a demonstration needs jumps";
  // Both speeds are held to the same step count and hash, so the time scale must not change the
  // course of the simulation.
  for (float speed : {1.0f, 0.8f}) {
    SCOPED_TRACE(fmt::format("speed {}", speed));
    LevelRunOptions options;
    options.record = golden.record;
    options.timeScale = speed;
    const LevelRunResult result = RunLevel(golden.level, options);
    EXPECT_EQ(result.outcome, RunOutcome::Win)
        << RunOutcomeName(result.outcome) << " at step " << result.steps << " " << result.killedBy;
    EXPECT_EQ(result.steps, golden.steps);
    // Padded to 16 lowercase hex digits, the form the golden file has to use: 0x1f becomes
    // 000000000000001f.
    EXPECT_EQ(fmt::format("{:016x}", result.finalHash), golden.hash);
  }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, CampaignReplay, testing::Range<size_t>(0, Campaign().size()),
                         [](const testing::TestParamInfo<size_t>& param) {
                           // Test names must be unique and not empty. A level without a golden
                           // name falls back to its number, so index 3 becomes Level4 and is still
                           // registered, to fail in its own test.
                           const std::string& name = Campaign()[param.param].name;
                           return name.empty() ? fmt::format("Level{}", param.param + 1) : "L" + name;
                         });

TEST(Campaign, FortyLevelsOrMoreUseEveryKindAndBothFlipperTurns) {
  EXPECT_GE(Campaign().size(), 40u);
  const std::map<int32_t, size_t> first = FirstLevelOfEachKind();
  for (TileType type : kTileTypes) {
    if (type == TileType::None) continue;  // a kind no tile draws
    EXPECT_TRUE(first.contains(static_cast<int32_t>(type))) << TileTypeName(type);
  }
  // A set of bools reaches size 2 only when both values were seen: false for a last digit of 0,
  // true for any other.
  std::set<bool> flipperTurns;
  for (const CampaignLevel& level : Campaign()) {
    const TileGrid& grid = level.level.mapTileDatas;
    for (int32_t y = 0; y < grid.Height(); ++y) {
      for (int32_t x = 0; x < grid.Width(); ++x) {
        if (grid(x, y) / 10 == static_cast<int32_t>(TileType::FlipGravity)) flipperTurns.insert(grid(x, y) % 10 != 0);
      }
    }
  }
  EXPECT_EQ(flipperTurns.size(), 2u) << "a flipper that turns gravity over and a turned one that turns it back";
}

TEST(Campaign, TheEditorUnlocksEachKindOnceTheLevelShowingItIsPassed) {
  const PlayAssets assets = ReadPlayAssets(ContentRoot());
  const std::map<int32_t, size_t> first = FirstLevelOfEachKind();
  for (const TileItem& item : assets.tiles->data) {
    if (!item.isPaintItem) continue;
    const auto at = first.find(static_cast<int32_t>(item.tileType));
    // Stops the test here if no level uses the kind, since the lines below read the entry that was
    // found.
    ASSERT_NE(at, first.end()) << TileTypeName(item.tileType);
    SCOPED_TRACE(fmt::format("{} first in level {}", TileTypeName(item.tileType), at->second + 1));
    // For a kind first seen at index 4 the limit is 5, so unlocking after level 6 would fail.
    EXPECT_LE(item.paintUnLock, static_cast<int32_t>(at->second) + 1) << "locked after its level was passed";
    // A positive value must match that level number exactly; zero or less is exempt and passes
    // with the upper limit alone.
    if (item.paintUnLock > 0) {
      EXPECT_EQ(item.paintUnLock, static_cast<int32_t>(at->second) + 1) << "unlocked too soon";
    }
  }
}

}  // namespace
}  // namespace leapgrid
