/*
 * Drives the level browser in the running game scene and checks what its grid of items shows for
 * built-in, random and ranked levels. Lists and records are put in place after the game has
 * started and before the panel opens, so the opened panel already shows them. The tests then click
 * by scene path and read texts, sprites, scales and active flags back from the scene. Records and
 * lists live in GameDataManager, apart from the built-in levels, which the generator holds.
 */
#include <string>

#include "browse/choose_level_panel.h"
#include "browse/level_picture.h"
#include "platform/ui/image.h"
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

class BrowserGridTest : public GameFlowTest {
 protected:
  static constexpr const char* kPanel = "Canvas/ChooseLevelPanel";

  // The guide flags and the level type are set before the panel is activated, so whatever runs on
  // activation already finds them.
  void Open(LevelType type) {
    GameDataManager::guide.creatorTip = true;
    GameDataManager::guide.refreshRandomLevelsTip = true;
    control->levelType = type;
    if (GameObject* start = ui->startPanel.Get()) start->SetActive(false);
    Browser().gameObject().SetActive(true);
    Frame();
  }
  GameObject* Item(const std::string& root, int i) const {
    return driver.Find(std::string(kPanel) + "/" + root + "/Item_" + std::to_string(i));
  }
  // A hidden item is scaled to zero while its object can still be active, so activeSelf would not
  // tell the two apart.
  bool Hidden(GameObject* item) const { return item->transform().localScale().x == 0.0f; }
  bool Shown(GameObject* item, const char* child) const {
    Transform* c = item->transform().Find(child);
    return c && c->gameObject().activeSelf();
  }
  // A wrong path or an object without a Text yields a marker string, so a comparison fails
  // readably instead of crashing.
  std::string TextOf(const std::string& path) const {
    GameObject* o = driver.Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text() : "<missing>";
  }
  std::string Heading() const { return TextOf(std::string(kPanel) + "/Title"); }
  void SetBuiltInLevels(int count) {
    generator->defaultMapList.clear();
    for (int i = 0; i < count; ++i) {
      // The argument runs from 2 to 13 and then starts over, so neighbouring levels differ while
      // level 12 gets the same argument as level 0.
      TileGrid grid = WinGrid(2 + i % 12);
      generator->defaultMapList.push_back(Level(grid));
    }
  }
};

TEST_F(BrowserGridTest, SixteenBuiltInLevelsMakeTwoPagesThatWrap) {
  BuildAndStart();
  SetBuiltInLevels(16);
  // Records are keyed by the zero-based level index. Level 0 gets only the passed flag, so its
  // missing lock does not come from an unlock set here.
  GameDataManager::defalutLevelDataDic[0].isPassed = true;
  GameDataManager::defalutLevelDataDic[1].isUnLock = true;
  Open(LevelType::Default);
  // A page holds 15 items, so 16 levels need two pages.
  EXPECT_EQ(Heading(), "初始关卡 1/2");
  GameObject* first = Item("LevelItemRoot", 0);
  GameObject* second = Item("LevelItemRoot", 1);
  GameObject* third = Item("LevelItemRoot", 2);
  // The first level is never locked; the second is unlocked by its record, the third has none.
  EXPECT_FALSE(Shown(first, "Lock"));
  EXPECT_TRUE(Shown(first, "Ok"));
  EXPECT_FALSE(Shown(second, "Lock"));
  EXPECT_TRUE(Shown(third, "Lock"));
  EXPECT_EQ(TextOf(std::string(kPanel) + "/LevelItemRoot/Item_2/LevelIndex"), "3");
  // Each item shows the picture of its own level.
  auto* picture = first->transform().Find("Picture")->gameObject().GetComponent<Image>();
  EXPECT_EQ(picture->sprite(), LevelPictureSprite(engine.resources(), generator->defaultMapList[0]->mapTileDatas));
  // Equal sprite names would not prove that a picture exists, so the name must also load as an
  // image.
  EXPECT_TRUE(engine.resources().Load<PixelImage>(picture->sprite()));

  ASSERT_TRUE(Click(std::string(kPanel) + "/RightArrow"));
  EXPECT_EQ(Heading(), "初始关卡 2/2");
  // The second page starts at index 1 * 15 + 0 = 15, which is labelled 16. It is the last level,
  // so the other 14 items are hidden.
  EXPECT_FALSE(Hidden(Item("LevelItemRoot", 0)));
  for (int i = 1; i < 15; ++i) EXPECT_TRUE(Hidden(Item("LevelItemRoot", i))) << i;
  EXPECT_EQ(TextOf(std::string(kPanel) + "/LevelItemRoot/Item_0/LevelIndex"), "16");
  EXPECT_EQ(Browser().NormalLevelIndex(), 15);

  ASSERT_TRUE(Click(std::string(kPanel) + "/RightArrow"));  // from the last page to the first
  EXPECT_EQ(Heading(), "初始关卡 1/2");
  ASSERT_TRUE(Click(std::string(kPanel) + "/LeftArrow"));   // and back from the first to the last
  EXPECT_EQ(Heading(), "初始关卡 2/2");
}

TEST_F(BrowserGridTest, AnEmptyListShowsOnePageAndNothingToPickOrEnter) {
  BuildAndStart();
  Open(LevelType::Net);
  // Zero levels still count as one page, so the heading does not read 1/0.
  EXPECT_EQ(Heading(), "随机关卡 1/1");
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(Hidden(Item("LevelItemRoot", i))) << i;
  EXPECT_FALSE(Browser().leftArrow->IsInteractable());
  EXPECT_FALSE(Browser().rightArrow->IsInteractable());
  EXPECT_FALSE(Browser().confirmButton->IsInteractable());
  EXPECT_FALSE(driver.Find(std::string(kPanel) + "/CreatorMapRoot")->activeSelf());
  EXPECT_TRUE(driver.Find(std::string(kPanel) + "/NetMapRoot")->activeSelf());
}

TEST_F(BrowserGridTest, SelectingMovesTheSelectedFaceAndEnteringStartsTheLevel) {
  BuildAndStart();
  SetBuiltInLevels(3);
  Open(LevelType::Default);
  auto face = [this](int i) { return Item("LevelItemRoot", i)->GetComponent<Image>()->sprite(); };
  EXPECT_EQ(face(0), Browser().selectedButtonImage);
  // A locked level can be selected; it is the confirm button that refuses it.
  ASSERT_TRUE(Click(std::string(kPanel) + "/LevelItemRoot/Item_2"));
  EXPECT_EQ(face(0), Browser().unSelectedButtonImage);
  EXPECT_EQ(face(2), Browser().selectedButtonImage);
  // Level 3 has no record: locked.
  ASSERT_TRUE(Click(std::string(kPanel) + "/ConfirmButton"));
  EXPECT_EQ(TopTipText(), "当前关卡未解锁");
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  ASSERT_TRUE(Click(std::string(kPanel) + "/LevelItemRoot/Item_0"));
  ASSERT_TRUE(Click(std::string(kPanel) + "/ConfirmButton"));
  // The browser closes within the click itself, while the player is looked for only after another
  // frame.
  EXPECT_FALSE(Browser().gameObject().activeSelf());
  Frame();
  EXPECT_NE(player(), nullptr);
  EXPECT_EQ(generator->mapIndex, 0);
  EXPECT_EQ(control->levelType, LevelType::Default);
}

TEST_F(BrowserGridTest, RankedLevelsShowTheirPlaceCreatorAndPassedMark) {
  BuildAndStart();
  // Item 1 works out as id 101, 49 likes, 4 plays and 1 pass, hence a rate of 25%. Seven levels
  // already need two pages here, unlike the grid of 15.
  for (int i = 0; i < 7; ++i) {
    auto level = Level(WinGrid(), std::to_string(100 + i));
    level->creator = "maker" + std::to_string(i);
    level->totalLike = 50 - i;
    level->playCount = 4 * i;
    level->passCount = i;
    GameDataManager::rankMapDataList.push_back(level);
  }
  // The passed mark follows the player's own list of ids and not the level's pass count, so id 101
  // has it and id 100 does not.
  GameDataManager::passedLevelIds.push_back(101);
  Open(LevelType::Rank);
  EXPECT_EQ(Heading(), "点赞排行(周榜) 1/2");
  EXPECT_EQ(TextOf(std::string(kPanel) + "/RankItemRoot/Item_1/RankText"), "2");
  EXPECT_EQ(TextOf(std::string(kPanel) + "/RankItemRoot/Item_1/CreatorText"), "maker1");
  EXPECT_TRUE(Shown(Item("RankItemRoot", 1), "Ok"));
  EXPECT_FALSE(Shown(Item("RankItemRoot", 0), "Ok"));
  ASSERT_TRUE(Click(std::string(kPanel) + "/RankItemRoot/Item_1"));
  EXPECT_EQ(TextOf(std::string(kPanel) + "/NetLevelDetail/CreatorText"), "关卡Id:101\n点赞:49\n游玩次数:4 通关次数:1 通关率:25%");
  EXPECT_TRUE(driver.Find(std::string(kPanel) + "/NetLevelDetail")->activeSelf());
}

}  // namespace
}  // namespace leapgrid::testing
