// ChooseLevelPanel: the level browser, from which the player picks a level of
// the current source (game control's levelType) and starts it.
//
// It lays the source out as a paged grid of item buttons (5 x 3 for the
// built-in, random and found levels, 1 x 5 for the own levels and the
// ranking), each item showing a picture of its level, and keeps the
// selection, the heading and the detail texts. Files by job:
//   choose_level_panel.cpp        selection, progress records, entering
//   choose_level_grid.cpp         building the grids, drawing a page, paging
//   choose_level_own.cpp          the own levels: state, new, edit, delete, retitle
//   choose_level_panel_builder.*  the layout in the main scene
//   choose_level_online.cpp       the server levels: the random list and the
//                                 ranking, votes, upload, the own list in step
//                                 with the server, comments, find
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/creator_level_data.h"
#include "data/level_data.h"
#include "level/tile_type.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"
#include "ui/panel_ports.h"

namespace leapgrid {

class Button;
class InputField;
class MapData;
class Text;

class ChooseLevelPanel : public Component, public LevelBrowserPort {
 public:
  static constexpr const char* kLockedTip = "当前关卡未解锁";
  static constexpr const char* kRefreshRandomTip = "可以手动刷新随机关卡";

  // Grid sizes per source: Default, Net and Find use the normal grid.
  int32_t normalLevelcol = 5;
  int32_t normalLevelrow = 3;
  int32_t creatorLevelcol = 1;
  int32_t creatorLevelrow = 5;
  int32_t rankLevelcol = 1;
  int32_t rankLevelrow = 5;

  // Shown by Delete for a level already on the server (as is, untranslated).
  static constexpr const char* kUploadedNoDeleteTip = "当前关卡已上传，无法删除";
  static constexpr const char* kDeleteQuestion = "确认删除关卡吗";
  static constexpr const char* kSlotLimitQuestion = "关卡数量达到上限观看广告解锁一个栏位";
  // The rewarded ad that unlocks one more own-level slot.
  static constexpr const char* kCreatNewAd = "CreatNew";
  // Object templates of the three kinds of level item.
  static constexpr const char* kLevelItemPrefab = "LevelItemUi";
  static constexpr const char* kCreatorLevelItemPrefab = "CreatorLevelItemUi";
  static constexpr const char* kRankLevelItemPrefab = "RankLevelItemUi";
  // Own-level titles longer than this are cut in the list.
  static constexpr int32_t kTitleShownCharacters = 12;
  // A ranked level's creator name is cut the same way (server names run to 32).
  static constexpr int32_t kNameShownCharacters = 12;

  // --- Layout (scene) ----------------------------------------------------------

  Handle<Transform> levelItemRoot;
  Handle<Transform> creatorlevelItemRoot;
  Handle<Transform> rankItemUiRoot;
  std::string levelItemUiPrefab = kLevelItemPrefab;
  std::string creatorLevelItemUiPrefab = kCreatorLevelItemPrefab;
  std::string rankLevelItemUiPrefab = kRankLevelItemPrefab;
  ObjectHandle netMapRoot;
  ObjectHandle defaultMapRoot;
  ObjectHandle creatorMapRoot;
  ObjectHandle rankMapRoot;
  ObjectHandle netLevelDetail;
  ObjectHandle findLevelPanel;
  // Detail of the selected server level, and the heading.
  Handle<Text> creator;
  Handle<Text> title;
  Handle<Text> creatorLevelPassedText;
  Handle<Text> creatorLevelLikeText;
  std::string selectedButtonImage = "LevelItemSelected";
  std::string unSelectedButtonImage = "LevelItem";
  std::string like = "Like";
  std::string dislike = "Dislike";
  std::string like_Un = "LikeUn";
  std::string dislike_Un = "DislikeUn";

  Handle<Button> leftArrow;
  Handle<Button> rightArrow;
  Handle<Button> confirmButton;
  Handle<Button> uploadButton;
  Handle<Button> editButton;
  Handle<Button> deleteButton;
  Handle<Button> creatorNewButton;
  Handle<Button> refreshRandomLevelButton;
  Handle<Button> refreshRankButton;
  Handle<Button> rankCommentButton;
  Handle<Button> backButton;
  Handle<Button> creatorCommentButton;
  Handle<Button> likeButton;
  Handle<Button> dislikeButton;
  Handle<Button> commentButton;
  Handle<Button> findButton;
  Handle<Button> rankButton;
  Handle<Button> changeLevelTitleButton;
  Handle<Button> changeLevelTitlePanelButton;
  // The new title of an own level, and the small panel that holds it.
  Handle<InputField> levelTitleInput;
  ObjectHandle changeLevelTitlePanel;

  // --- Run-time state ---------------------------------------------------------------

  std::vector<Handle<Button>> normalItemButtonList;
  std::vector<Handle<Button>> creatorItemButtonList;
  std::vector<Handle<Button>> rankItemButtonList;

  // Selected item within the page, the page and the last page.
  int32_t selectedIndex = 0;
  int32_t page = 0;
  int32_t maxPage = 0;
  // The item that shows the selected face; -1 for none.
  int32_t lastSelectedIndex = -1;
  // The selected level, or null.
  std::shared_ptr<MapData> curSelectedMapData;
  bool hasStart = false;
  bool hasInit = false;

  // LevelBrowserPort.
  void Show() override;
  void Hide() override;
  bool IsActive() const override;
  // Page 0, item 0.
  void ResetSelectedIndex() override;
  // Selects level `levelIndex` of the current source: its page and item.
  void SetSelectedIndex(int32_t levelIndex) override;
  // Selects item `index` of the current page.
  void OnItemUiClick(int32_t index);
  // Recomputes the pages of the current source (only while shown).
  void RefreshPanel() override;
  void RefreshSelectedItemUI() override { OnItemUiClick(selectedIndex); }
  // The like and dislike faces for a vote of 1, -1 or 0 (other values leave them).
  void ShowVote(int32_t vote);
  // The steps of every showing: the random list's first-visit tip, then the
  // page and the selection redrawn. Also run by the rank and back buttons
  // and the find dialog, which change the source while the panel shows.
  void Activate();

  // A level of `levelType` was won: mark it passed (a first pass of a
  // built-in level gives a coin) and unlock the next one.
  void PassAndUnlockLevel(int32_t passedLevel, LevelType levelType) override;
  void UnLockLevel(int32_t levelIndex, LevelType levelType) override;

  // Paging, wrapping at both ends.
  void OnLeftArrowClick();
  void OnRightArrowClick();
  // Back to the random list (from the ranking or a found level) or to the start screen.
  void OnBackButtonClick();

  // --- Own levels ---------------------------------------------------------------------

  // The new-level button: a new level while slots are free, else the ad offer.
  void OnCreatorNewButtonClick();
  // Appends a new own level and opens it in the editor.
  void AddNewCreatorLevel();
  void OnEditButtonClick();
  void OnDeleteLevelButtonClick();
  void OnChangeLevelTitleButtonClick();
  // Shows the title panel with the selected level's title.
  void OnChangeLevelTitlePanelButtonClick();
  static bool IsMapCompleted(const CreatorLevelData& creatorLevelData);

  // The confirm button: checks the lives (not for own levels), then enters.
  void OnEnterButtonClick();
  // Starts the selected level; a locked built-in level shows a tip instead.
  void EnterLevel();

  // --- Server levels (choose_level_online.cpp) ---------------------------------------

  // A new random list from the level server, shuffled here; the tip
  // "新的关卡列表已生成" when isShowTip. An empty answer changes nothing.
  void OnRefreshRandomLevelButtonClick(bool isShowTip);
  // The week's like ranking in the server's order; the tip "排行榜已刷新".
  void OnRefreshRankButtonClick(bool isShowTip);
  // Votes on the selected server level (only one the player has played).
  void OnLikeButtonClick();
  void OnDisLikeButtonClick();
  // Uploads the selected own level once its maker cleared it.
  void OnUploadButtonClick();
  // The own list in step with the server: counts, changed marks, missing levels.
  void RefreshCreatorLevels() override;
  void OnCommentButtonClick();
  void OnFindButtonClick();
  void OnRankButtonClick();

  // Items per page of the current source's grid.
  int32_t ItemsPerPage() const;
  int32_t NormalLevelIndex() const { return selectedIndex + page * normalLevelcol * normalLevelrow; }
  int32_t CreatorLevelIndex() const { return selectedIndex + page * creatorLevelcol * creatorLevelrow; }
  int32_t RankLevelIndex() const { return selectedIndex + page * rankLevelcol * rankLevelrow; }
  // The selection's level index in the current source (0 for Find).
  int32_t GetLevelIndex() const;
  // Number of levels of the current source.
  int32_t LevelCount() const;
  // The level at `index` of the current source, or null (Find: the found level).
  std::shared_ptr<MapData> GetMapData(int32_t index) const;
  // The progress table of the current source. Rank and Creator keep none
  // (a fresh empty table each call); Find gets one record at key 0 built
  // from the global lists.
  std::map<int32_t, LevelData>& GetLevelDataDic();
  // Saves the table of the current source (Default and Net only).
  void SaveLevelDataDic() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  LevelType CurrentLevelType() const;
  // Builds the three grids of item buttons (once).
  void BuildGrids();
  void WireButtons();
  // The grid of the current source and its items per page.
  const std::vector<Handle<Button>>& CurrentItems() const;
  // Fills item `item` of a grid with level k of the current source.
  void FillNormalItem(Button& item, int32_t k);
  void FillCreatorItem(Button& item, int32_t k);
  void FillRankItem(Button& item, int32_t k);
  // The level picture of a level, on the item's child "Picture".
  void ShowPicture(Button& item, const MapData* level);
  void SelectServerLevel(int32_t k);
  void SelectCreatorLevel(int32_t k);
  void SelectFace(int32_t index);
  // Server half (choose_level_online.cpp).
  void WireServerButtons();
  void FetchServerListIfEmpty();
  void VoteOnSelected(int32_t target);
  static void OnUploaded(const ObjectHandle& self, const std::shared_ptr<MapData>& uploaded, const std::string& json);
  void FollowSelectionInComments(const MapData& level);
  std::map<int32_t, LevelData> scratchLevelDataDic_;
};

}  // namespace leapgrid
