/*
 * Plays through the own levels of the browser by clicking scene objects by path, then checks the
 * texts, the buttons, the stored list and the editor. Each test first calls StartWithOwnLevels,
 * which fills the global own list, builds the game and opens the browser on that source. Tests may
 * then change list entries directly, but what is already drawn follows only after RefreshPanel or
 * a new selection. Questions and tips are answered by button name, with a frame run before the
 * results are checked.
 */
#include <string>

#include "browse/choose_level_panel.h"
#include "editor/creat_map_panel.h"
#include "platform/ui/input_field.h"
#include "play/game_flow_fixture.h"

namespace leapgrid::testing {
namespace {

class OwnLevelsTest : public GameFlowTest {
 protected:
  static constexpr const char* kPanel = "Canvas/ChooseLevelPanel";
  // Unlike kPanel this ends in a slash, so a child's name can be appended directly.
  static constexpr const char* kOwn = "Canvas/ChooseLevelPanel/CreatorMapRoot/";

  // `count` own levels, each with a record titled "Level <i>".
  void StartWithOwnLevels(int count) {
    for (int i = 0; i < count; ++i) {
      CreatorLevelData own;
      own.mapData = Level(WinGrid());
      own.mapData->title = "Level " + std::to_string(i);
      GameDataManager::creatorLevelDataList.push_back(own);
    }
    GameDataManager::guide.creatorTip = true;
    BuildAndStart();
    // The source has to be set before the browser is activated, because the panel reads levelType
    // when it starts to choose its grid and its list.
    control->levelType = LevelType::Creator;
    if (GameObject* start = ui->startPanel.Get()) start->SetActive(false);
    Browser().gameObject().SetActive(true);
    Frame();
  }
  std::vector<CreatorLevelData>& Own() const { return GameDataManager::creatorLevelDataList; }
  std::string TextOf(const std::string& path) const {
    GameObject* o = driver.Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    // A missing object or text gives this marker, so a wrong path fails the comparison visibly and
    // cannot pass for an empty text.
    return t ? t->text() : "<missing>";
  }
  // Reads the child's own active flag, whatever its parents' state. A missing child counts as
  // hidden, but the item itself has to exist.
  bool ItemShown(int i, const char* child) const {
    GameObject* item = driver.Find(std::string(kPanel) + "/CreatorLevelItemRoot/Item_" + std::to_string(i));
    Transform* c = item->transform().Find(child);
    return c && c->gameObject().activeSelf();
  }
  // A failed ASSERT leaves only this helper, not the calling test, so the test's later checks
  // still run.
  void ClickOwn(const std::string& button) { ASSERT_TRUE(Click(kOwn + button)) << driver.lastFailure(); }
  // item is the position on the current page, not the index in the whole list.
  void Pick(int item) {
    ASSERT_TRUE(Click(std::string(kPanel) + "/CreatorLevelItemRoot/Item_" + std::to_string(item)));
  }
};

TEST_F(OwnLevelsTest, EachOwnLevelShowsItsTitleIdMarksAndState) {
  StartWithOwnLevels(5);
  Own()[0].mapData->title = "123456789012";   // 12 characters: shown whole
  Own()[1].mapData->title = "一二三四五六七八九十一二三";  // 13: cut to 12 and "..."
  Own()[2].mapData->title.clear();
  Own()[2].mapData->levelId = "4711";
  struct Case {
    bool birth, win, passed, changeName, changed;
    const char* id;
    const char* state;
  };
  // The rows follow the order in which the state text is chosen. The first is passed but lacks its
  // birth point, so being incomplete has to win; the fourth and fifth reach "未上传" by the two
  // separate ways, no id and a changed map.
  const Case cases[] = {
      {false, true, true, false, false, "1", "未完成地图需包括角色和出口"},
      {true, true, false, false, false, "1", "未通关通关一次后可以上传"},
      {true, true, true, true, false, "1", "标题未上传"},
      {true, true, true, false, false, "", "未上传"},
      {true, true, true, false, true, "1", "未上传"},
      {true, true, true, false, false, "1", "已上传"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The same entry serves every row. All five flags and the id are written each time, so nothing
    // carries over from the row before.
    CreatorLevelData& own = Own()[3];
    own.isBirthPointReady = c.birth;
    own.isWinPointReady = c.win;
    own.isPassed = c.passed;
    own.isChangeName = c.changeName;
    own.isChanged = c.changed;
    own.mapData->levelId = *c.id ? std::optional<std::string>(c.id) : std::nullopt;
    Browser().RefreshPanel();
    // The refresh redraws the marks in the list; the click runs the selection, which sets the
    // state text and the buttons.
    Pick(3);
    EXPECT_EQ(TextOf(std::string(kOwn) + "PassedText"), c.state);
    EXPECT_EQ(Browser().confirmButton->IsInteractable(), c.birth && c.win);
    EXPECT_EQ(Browser().uploadButton->IsInteractable(), c.birth && c.win && c.passed);
    // The marks do not follow the single state text: in the first row Ok shows for the pass
    // although Completed stays hidden.
    EXPECT_EQ(ItemShown(3, "Ok"), c.passed);
    EXPECT_EQ(ItemShown(3, "Uploaded"), !c.changed);
    EXPECT_EQ(ItemShown(3, "Completed"), c.birth && c.win);
  }
  const std::string items = std::string(kPanel) + "/CreatorLevelItemRoot/Item_";
  EXPECT_EQ(TextOf(items + "0/Title"), "123456789012");
  // The cut counts characters, not bytes: these 13 characters take 39 bytes in UTF-8, and 12 of
  // them remain whole before the dots.
  EXPECT_EQ(TextOf(items + "1/Title"), "一二三四五六七八九十一二...");
  EXPECT_EQ(TextOf(items + "2/Title"), "------");
  EXPECT_EQ(TextOf(items + "2/IdText"), "ID: 4711");
  EXPECT_EQ(TextOf(items + "0/IdText"), "ID: --");
}

TEST_F(OwnLevelsTest, TheEleventhNewLevelAsksForAnAdAndGetsItsSlotAtOnce) {
  StartWithOwnLevels(9);
  ClickOwn("CreatorNewButton");  // the tenth fits the default ten slots
  ASSERT_EQ(Own().size(), 10u);
  EXPECT_TRUE(IsActive(ui->creatMapPanel));
  EXPECT_EQ(CreatMapPanel::creatorLevelIndex, 9);
  // The editor opened the new level as a frame of ground and saved it.
  EXPECT_EQ(Own()[9].mapData->mapTileDatas(0, 0), 10);
  // Hiding the editor and showing the browser by hand stands in for the player's way back.
  ui->creatMapPanel.Get()->SetActive(false);
  Browser().gameObject().SetActive(true);
  Frame();
  // The browser shows the page of the new level with it selected.
  EXPECT_EQ(Browser().CreatorLevelIndex(), 9);

  // Ten levels now fill the ten default slots, so neither limit leaves room and the question
  // appears.
  ClickOwn("CreatorNewButton");
  EXPECT_EQ(TopTipText(), "关卡数量达到上限观看广告解锁一个栏位");
  ASSERT_TRUE(AnswerTip("Yes"));
  Frame();
  EXPECT_EQ(GameDataManager::playerData.maxCreatLevelCount, 11);
  ASSERT_EQ(ads.played.size(), 1u);
  EXPECT_EQ(ads.played[0], "CreatNew");
  EXPECT_EQ(Own().size(), 10u);  // only the ad's reward adds the level
  // Completing the ad runs the reward callback, which appends the level and opens the editor just
  // as a free slot would.
  ads.Complete();
  Frame();
  EXPECT_EQ(Own().size(), 11u);
  EXPECT_TRUE(IsActive(ui->creatMapPanel));

  // "No" changes nothing.
  ui->creatMapPanel.Get()->SetActive(false);
  Browser().gameObject().SetActive(true);
  Frame();
  // Eleven levels have used up the raised limit of 11, so this click asks again.
  ClickOwn("CreatorNewButton");
  ASSERT_TRUE(AnswerTip("No"));
  Frame();
  EXPECT_EQ(Own().size(), 11u);
  EXPECT_EQ(GameDataManager::playerData.maxCreatLevelCount, 11);
}

TEST_F(OwnLevelsTest, DeletingAsksFirstAndAnUploadedLevelCannotBeDeleted) {
  StartWithOwnLevels(6);
  // No refresh is needed here, because the delete handler reads the id from the list itself and
  // not from what is drawn.
  Own()[0].mapData->levelId = "77";
  ClickOwn("DeleteButton");
  EXPECT_EQ(TopTipText(), "当前关卡已上传，无法删除");
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  EXPECT_EQ(Own().size(), 6u);

  Pick(2);
  ClickOwn("DeleteButton");
  EXPECT_EQ(TopTipText(), "确认删除关卡吗");
  ASSERT_TRUE(AnswerTip("No"));
  Frame();
  EXPECT_EQ(Own().size(), 6u);
  // Answering No left item 2 selected, so the same level is offered again without a new pick.
  ClickOwn("DeleteButton");
  ASSERT_TRUE(AnswerTip("Yes"));
  Frame();
  ASSERT_EQ(Own().size(), 5u);
  // Titles count from 0, so removing index 2 moves "Level 3" into its place.
  EXPECT_EQ(Own()[2].mapData->title, "Level 3");

  // Deleting the only level of the last page goes back a page.
  ASSERT_TRUE(Click(std::string(kPanel) + "/RightArrow"));
  ASSERT_EQ(Browser().page, 0);  // five levels fit one page: the arrows do nothing
  CreatorLevelData extra;
  extra.mapData = Level(WinGrid());
  Own().push_back(extra);
  // The level was added behind the panel's back. The refresh recounts the pages, and six levels at
  // five a page give the arrow a second page to reach.
  Browser().RefreshPanel();
  ASSERT_TRUE(Click(std::string(kPanel) + "/RightArrow"));
  ASSERT_EQ(Browser().page, 1);
  ClickOwn("DeleteButton");
  ASSERT_TRUE(AnswerTip("Yes"));
  Frame();
  EXPECT_EQ(Own().size(), 5u);
  // Index 5 was alone on page 1. With it gone that page would start past the end of the list, so
  // the handler goes back one.
  EXPECT_EQ(Browser().page, 0);
  // The heading counts pages from 1, while page counts from 0.
  EXPECT_EQ(TextOf(std::string(kPanel) + "/Title"), "自制关卡 1/1");
}

TEST_F(OwnLevelsTest, RetitleStoresTheTitleAsTypedAndMarksItForUpload) {
  StartWithOwnLevels(2);
  Pick(1);
  ClickOwn("ChangeLevelTitlePanelButton");
  GameObject* field = driver.Find(std::string(kPanel) + "/ChangeLevelTitlePanel/Box/LevelTitleInput");
  // activeInHierarchy also covers the parents, so it shows that the title panel around the field
  // has opened; the later check uses it to see the panel close.
  ASSERT_TRUE(field && field->activeInHierarchy());
  EXPECT_EQ(field->GetComponent<InputField>()->text(), "Level 1");
  const std::string typed = "A rather long title, 30 chars!";
  field->GetComponent<InputField>()->SetText(typed);
  ASSERT_TRUE(Click(std::string(kPanel) + "/ChangeLevelTitlePanel/Box/ChangeLevelTitleButton"))
      << driver.lastFailure();
  EXPECT_EQ(Own()[1].mapData->title, typed);
  EXPECT_TRUE(Own()[1].isChangeName);
  EXPECT_FALSE(field->activeInHierarchy());
  // The stored title keeps its 30 characters; the list shows the first 12, spaces included, and
  // then the dots.
  EXPECT_EQ(TextOf(std::string(kPanel) + "/CreatorLevelItemRoot/Item_1/Title"), "A rather lon...");
}

TEST_F(OwnLevelsTest, EditOpensTheSelectedLevelInTheEditor) {
  StartWithOwnLevels(3);
  Pick(2);
  ClickOwn("EditButton");
  EXPECT_FALSE(Browser().gameObject().activeSelf());
  EXPECT_TRUE(IsActive(ui->creatMapPanel));
  EXPECT_EQ(CreatMapPanel::creatorLevelIndex, 2);
  // Comparing the painted cells with the stored grid shows that the editor really loaded this
  // level and did not merely receive its index.
  EXPECT_EQ(CreatMapPanel::Instance->paintedCells(), Own()[2].mapData->mapTileDatas);
}

}  // namespace
}  // namespace leapgrid::testing
