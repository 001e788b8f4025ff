// The favourites panel and the add-to-favourites dialog in the real main
// scene, against an in-memory level server.
#include <gtest/gtest.h>

#include "app/shared/game_tools.h"
#include "browse/add_level_to_favorite_panel.h"
#include "browse/choose_favorite_panel.h"
#include "browse/online_flow_fixture.h"
#include "level/compress_string.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"

namespace leapgrid::testing {
namespace {

// Both prefixes end in a slash, so a test appends just the widget's name.
constexpr const char* kLists = "Canvas/ChooseFavoritePanel/Box/DefaultPanel/";
constexpr const char* kLevels = "Canvas/ChooseFavoritePanel/Box/DetailPanel/";

class FavoritePanelsTest : public OnlineFlowTest {
 protected:
  ChooseFavoritePanel& Panel() const {
    return *driver.Find("Canvas/ChooseFavoritePanel")->GetComponent<ChooseFavoritePanel>();
  }
  void Open() {
    ui->chooseFavoritePanel->Show();
    Frame();
  }
  // An ASSERT leaves only the function it stands in, so after a failed press the calling test
  // still runs on.
  void Press(const std::string& path) { ASSERT_TRUE(Click(path)) << driver.lastFailure(); }
  bool Interactable(const std::string& path) const { return driver.Find(path)->GetComponent<Button>()->interactable(); }
  // Reads the x scale and not the active flag: a slot scaled to zero counts as hidden. The path
  // must name an existing object.
  bool Shown(const std::string& path) const { return driver.Find(path)->transform().localScale().x > 0.0f; }
  void Yes() {
    ASSERT_TRUE(AnswerTip("Yes"));
    Frame();
  }
  // The reference points into the static list of favourites, so it must not be kept across a
  // change to that list; the tests call this anew for each check.
  std::vector<int32_t>& Ids(size_t list) { return GameDataManager::favoriteLevels[list].levelIds; }
  // Needs the detail view to be open. Settle follows the press so that the checks after it see the
  // outcome of the request.
  void AddById(const std::string& text) {
    Panel().favoriteLevelIdInput->SetText(text);
    Press(std::string(kLevels) + "FavoriteAddLevelConfirmButton");
    Settle();
  }
};

// Starts with no lists at all, so showing the panel has to create the default one.
TEST_F(FavoritePanelsTest, TheDefaultListIsMadeOnceAndCannotBeDeleted) {
  StartOnline();
  GameDataManager::favoriteLevels.clear();
  Open();
  ASSERT_EQ(GameDataManager::favoriteLevels.size(), 1u);
  EXPECT_EQ(GameDataManager::favoriteLevels[0].title, "默认收藏夹");
  EXPECT_EQ(TextOf(std::string(kLists) + "FavoriteTitle"), "收藏夹 1/1");
  EXPECT_EQ(TextOf(std::string(kLists) + "Favorite0/Count"), "数量:0");
  EXPECT_FALSE(Shown(std::string(kLists) + "Favorite1"));
  EXPECT_FALSE(Interactable(std::string(kLists) + "FavoriteDeleteButton"));
  // The button cannot be pressed here, so the handler is called directly. Even a confirmed delete
  // must leave the default list in place.
  Panel().OnFavoriteDeleteButtonClick();
  Frame();
  Yes();
  EXPECT_EQ(GameDataManager::favoriteLevels.size(), 1u);

  // A new list: typed title, selected, deletable after confirming.
  Panel().newFavoriteInput->SetText("Saws");
  Press(std::string(kLists) + "CreatNewFavoriteButton");
  ASSERT_EQ(GameDataManager::favoriteLevels.size(), 2u);
  // The new list is appended behind the default one and becomes the selection, which is why the
  // delete button works now.
  EXPECT_EQ(Panel().FavoriteDataIndex(), 1);
  EXPECT_TRUE(Interactable(std::string(kLists) + "FavoriteDeleteButton"));
  Press(std::string(kLists) + "FavoriteDeleteButton");
  Yes();
  EXPECT_EQ(GameDataManager::favoriteLevels.size(), 1u);
}

TEST_F(FavoritePanelsTest, AddingByIdOnlyTakesLevelsTheServerKnows) {
  StartOnline();
  // Ids below 1000 get a level. Others get "1", which is valid JSON but not an object, so it
  // carries no level.
  levels.On("get_level_by_id", [this](const test::FakeLevelServer::Call& call) -> std::optional<std::string> {
    const int id = std::stoi(call.query.at("id"));
    return id < 1000 ? LevelAnswer(id) : "1";
  });
  Open();
  Press(std::string(kLists) + "FavoriteEnterButton");
  // None of these is a positive number, so they must be dropped before a request is made.
  for (const char* ignored : {"0", "-3", "abc", ""}) AddById(ignored);
  EXPECT_EQ(levels.Count("get_level_by_id"), 0);
  AddById("4242");
  EXPECT_EQ(TopTipText(), "获取数据失败");
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  EXPECT_TRUE(Ids(0).empty());
  // Seventeen is one more than a page of 16 holds, which forces a second page.
  for (int id = 1; id <= 17; ++id) AddById(std::to_string(id));
  EXPECT_EQ(Ids(0).size(), 17u);
  AddById("5");
  EXPECT_EQ(Ids(0).size(), 17u) << "an id already listed is ignored";
  // One request for 4242 and 17 for the ids 1 to 17 make 18; the repeated 5 is turned away without
  // asking the server.
  EXPECT_EQ(levels.Count("get_level_by_id"), 18);
  // The panel has moved to the page of the newest level: slot 0 holds id 17 and slot 1 is empty.
  EXPECT_EQ(TextOf(std::string(kLevels) + "LevelTitle"), "默认收藏夹 2/2");
  EXPECT_TRUE(Shown(std::string(kLevels) + "Level0"));
  EXPECT_FALSE(Shown(std::string(kLevels) + "Level1"));
  EXPECT_EQ(TextOf(std::string(kLevels) + "Level0/Id"), "ID:17");
  // The refused 4242 left nothing in the cache.
  EXPECT_EQ(Panel().mapDataDic.size(), 17u);
}

TEST_F(FavoritePanelsTest, CopyAndPasteCarryTheIdsThroughTheClipboard) {
  StartOnline();
  // The repeated 12 is deliberate: copy and paste must keep order and duplicates.
  GameDataManager::favoriteLevels = {FavoriteLevel{std::string("默认收藏夹"), {12, 34, 12}}, FavoriteLevel{std::string("B"), {9}}};
  Open();
  Press(std::string(kLists) + "CopyButton");
  EXPECT_EQ(TopTipText(), "当前收藏夹已复制到剪切板");
  ASSERT_TRUE(AnswerTip("Close"));
  // The clipboard holds the packed form of a JSON array of ids, so it is unpacked before
  // comparing.
  EXPECT_EQ(CompressString::GetDatasetByString(GameTools::PasteString(), UnpackLimit::kFavoriteList), "[12,34,12]");
  Press(std::string(kLists) + "Favorite1");
  Press(std::string(kLists) + "PasteButton");
  EXPECT_EQ(TopTipText(), "粘贴内容将覆盖当前收藏夹");
  Yes();
  EXPECT_EQ(Ids(1), (std::vector<int32_t>{12, 34, 12}));

  // An empty `tip` means that no tip may be open after the paste; `after` is what list 1 must then
  // hold.
  struct Case {
    const char* name;
    std::string clipboard;
    std::string tip;
    std::vector<int32_t> after;
  };
  // Only the first case is a valid paste, and it empties the list. The others must report an error
  // and leave the three ids untouched. A plain "[1,2]" is among them because the text has to be
  // packed.
  const Case cases[] = {
      {"empty list", CompressString::GetStringByDataset("[]"), "", {}},
      {"not base64", "[1,2]", "出现错误", {12, 34, 12}},
      {"not a list of numbers", CompressString::GetStringByDataset("{\"a\":1}"), "出现错误", {12, 34, 12}},
      {"not gzip", "aGVsbG8=", "出现错误", {12, 34, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores the ids for each case, since the first one clears them and would otherwise spoil
    // the comparison in the next.
    Ids(1) = {12, 34, 12};
    GameTools::CopyString(c.clipboard);
    Press(std::string(kLists) + "PasteButton");
    Yes();
    EXPECT_EQ(TopTipText(), c.tip);
    if (!c.tip.empty()) {
      ASSERT_TRUE(AnswerTip("Close"));
    }
    Frame();
    EXPECT_EQ(Ids(1), c.after);
  }
  // With an empty clipboard the message comes at once, in place of the question about overwriting.
  GameTools::CopyString("");
  Press(std::string(kLists) + "PasteButton");
  EXPECT_EQ(TopTipText(), "剪切板没有数据");
}

// No level is selected by hand: the list's single level, 77, is the one that starts.
TEST_F(FavoritePanelsTest, APlayedLevelIsFetchedOnceAndStartsAsAFavourite) {
  StartOnline();
  levels.On("get_level_by_id", [this](const test::FakeLevelServer::Call& call) {
    return std::optional<std::string>(LevelAnswer(std::stoi(call.query.at("id"))));
  });
  GameDataManager::favoriteLevels = {FavoriteLevel{std::string("默认收藏夹"), {77}}};
  Open();
  Press(std::string(kLists) + "FavoriteEnterButton");
  // Starting a level hides the panel and changes the level type, so each run ends by resetting the
  // type, closing open tips and showing the panel again.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Press(std::string(kLevels) + "LevelEnterButton");
    Settle();
    EXPECT_EQ(control->levelType, LevelType::Favorite);
    EXPECT_EQ(generator->findMapData->levelId, "77");
    EXPECT_FALSE(driver.Find("Canvas/ChooseFavoritePanel")->activeSelf());
    // Back in the panel, where game control returns to after the level.
    control->levelType = LevelType::Default;
    while (TipCount() > 0 && AnswerTip("Close")) Frame();
    ui->scenePanel->Hide();
    Open();
    Frame();
  }
  EXPECT_EQ(levels.Count("get_level_by_id"), 1) << "the second play comes from the panel's cache";
}

TEST_F(FavoritePanelsTest, TheInLevelDialogAddsToAChosenOrANewList) {
  StartOnline();
  GameDataManager::favoriteLevels = {FavoriteLevel{std::string("默认收藏夹"), {77}}, FavoriteLevel{std::string("B"), {}}};
  // Level 77 is already in list 0, the one preselected in the dialog, so confirming must not add
  // it twice.
  ui->addLevelToFavoritePanel->Show(77);
  Frame();
  // The game is paused while the dialog is up and, as checked below, runs again once the level is
  // added and the tip closed.
  EXPECT_TRUE(GameTools::IsPause());
  auto& dialog = *driver.Find("Canvas/AddLevelToFavoritePanel")->GetComponent<AddLevelToFavoritePanel>();
  EXPECT_EQ(dialog.dropDown->options().size(), 2u);
  ASSERT_TRUE(Click("Canvas/AddLevelToFavoritePanel/Box/ChooseConfirmButton"));
  EXPECT_EQ(TopTipText(), "已添加到收藏夹") << "also when the list has the level already";
  EXPECT_EQ(Ids(0), std::vector<int32_t>{77});
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  EXPECT_FALSE(GameTools::IsPause());

  ui->addLevelToFavoritePanel->Show(78);
  Frame();
  ASSERT_TRUE(Click("Canvas/AddLevelToFavoritePanel/Box/AddNewConfirmButton"));
  ASSERT_EQ(GameDataManager::favoriteLevels.size(), 3u);
  // No name was typed, so the title is generated; its number 2 matches the new list's index.
  EXPECT_EQ(GameDataManager::favoriteLevels[2].title, "收藏夹_2");
  EXPECT_EQ(dialog.selectedIndex, 2);
  EXPECT_TRUE(dialog.gameObject().activeSelf()) << "the dialog stays for the player to confirm";
  ASSERT_TRUE(Click("Canvas/AddLevelToFavoritePanel/Box/ChooseConfirmButton"));
  // Creating the list did not close the dialog; the level is in the list after this second
  // confirmation.
  EXPECT_EQ(Ids(2), std::vector<int32_t>{78});
}

}  // namespace
}  // namespace leapgrid::testing
