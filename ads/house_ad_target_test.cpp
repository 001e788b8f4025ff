// What a pressed house ad opens, in the real main scene with its real level
// server client against an in-memory level server.
#include "ads/house_ad_target.h"

#include <fmt/format.h>

#include "app/shared/game_tools.h"
#include "browse/collection_panel.h"
#include "browse/online_flow_fixture.h"

namespace leapgrid::testing {
namespace {

// Builds the id from kind and target, so ("level", 42) gets "level-42"; author, likes and seconds
// keep their defaults.
HouseAdCreative Creative(std::string kind, int64_t targetId, std::string title = {}) {
  HouseAdCreative creative;
  creative.id = kind + "-" + std::to_string(targetId);
  creative.kind = std::move(kind);
  creative.targetId = targetId;
  creative.title = std::move(title);
  return creative;
}

class HouseAdTargetTest : public OnlineFlowTest {
 protected:
  bool BrowserShows() const { return ui->chooseLevelPanel->IsActive(); }
  bool InLevel() const { return IsActive(driver.Find("Canvas/ScenePanel")->handle()); }
};

// Covers both outcomes of a fetch in one scene: first a level that arrives, then an answer that
// holds none.
TEST_F(HouseAdTargetTest, APromotedLevelOpensInTheBrowserAsTheFoundLevel) {
  StartOnline();
  levels.Answer("get_level_by_id", LevelAnswer(42));
  OpenHouseAdTarget(Creative("level", 42));
  Settle();
  EXPECT_EQ(control->levelType, LevelType::Find);
  ASSERT_NE(generator->findMapData, nullptr);
  EXPECT_EQ(generator->findMapData->levelId, "42");
  EXPECT_TRUE(BrowserShows());
  EXPECT_FALSE(IsActive(ui->startPanel));

  // A level the server no longer has: a tip, and the browser keeps its level.
  levels.Answer("get_level_by_id", "1");
  OpenHouseAdTarget(Creative("level", 43));
  Settle();
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("没有数据"));
  // findMapData is replaced only after an answer has been read as a level, so the failed fetch for
  // 43 leaves 42 in place.
  EXPECT_EQ(generator->findMapData->levelId, "42");
}

// Presses the ad twice during the same run, answering No and then Yes, so the second press also
// shows that a refusal does not stop the question from coming back.
TEST_F(HouseAdTargetTest, InsideALevelThePlayerIsAskedBeforeLeavingIt) {
  StartOnline();
  levels.Answer("get_level_by_id", LevelAnswer(42));
  GameDataManager::guide.recordFirstTip = true;
  // The level being played has id 7, so finding 42 at the end proves that the promoted level took
  // its place.
  generator->findMapData = Level(WinGrid(12), "7");
  StartLevel(LevelType::Find);
  ui->scenePanel->Show();
  TapStart();
  Frame();
  const std::string ask = GameTools::GetTranslation("是否离开当前关卡去看看推荐的内容");

  OpenHouseAdTarget(Creative("level", 42));
  EXPECT_EQ(TopTipText(), ask);
  ASSERT_TRUE(AnswerTip("No"));
  Settle();
  // The request is sent only after a Yes, so a refusal must leave the server untouched and the run
  // going.
  EXPECT_EQ(levels.Count("get_level_by_id"), 0);
  EXPECT_TRUE(InLevel());
  EXPECT_FALSE(control->isGameEnd);

  OpenHouseAdTarget(Creative("level", 42));
  EXPECT_EQ(TopTipText(), ask);
  ASSERT_TRUE(AnswerTip("Yes"));
  Settle();
  // Leaving goes through the level's own back button handler, which ends the run before the
  // promoted level is requested.
  EXPECT_TRUE(control->isGameEnd);
  EXPECT_FALSE(InLevel());
  EXPECT_TRUE(BrowserShows());
  EXPECT_EQ(generator->findMapData->levelId, "42");
}

TEST_F(HouseAdTargetTest, APromotedCollectionOpensTheCollectionPanelOnIt) {
  StartOnline();
  std::string json = "[";
  // Makes 合集1 to 合集5, each holding one level with an id from 101 to 105; the comma goes before
  // every entry but the first.
  for (int c = 1; c <= 5; ++c) {
    json += fmt::format("{}{{\"title\":\"合集{}\",\"levelDatas\":[{}]}}", c > 1 ? "," : "", c, NetLevelJson(100 + c));
  }
  levels.Answer("get_collections", "0" + test::FakeLevelServer::WireJson(json + "]"));
  // The id 9 only has to be positive to pass the first check; the title selects the collection.
  OpenHouseAdTarget(Creative("collection", 9, "合集5"));
  Settle();
  GameObject* panelObject = driver.Find("Canvas/CollectionPanel");
  ASSERT_NE(panelObject, nullptr);
  EXPECT_TRUE(panelObject->activeInHierarchy());
  EXPECT_FALSE(IsActive(ui->startPanel));
  const CollectionPanel& panel = *panelObject->GetComponent<CollectionPanel>();
  // The fifth entry has index 4, so page and slot together must lead back to it.
  EXPECT_EQ(panel.CollectionDataIndex(), 4);
  EXPECT_TRUE(IsActive(panel.detailPanel));
  EXPECT_EQ(TextOf("Canvas/CollectionPanel/Box/DetailPanel/LevelTitle"), "关卡合集-5 1/1");
}

}  // namespace
}  // namespace leapgrid::testing
