// ChooseLevelPanel: the level browser, from which the player picks a level of
// the current source (game control's levelType) and starts it.
//
// This module holds the browser's selection, its progress operations (the
// unlocked and passed records game control updates on a win or a skip) and
// entering a level. The paged item grids, the detail texts and the level
// actions are drawn by the browser's own module on top of these members.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "data/level_data.h"
#include "level/tile_type.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Button;
class MapData;

class ChooseLevelPanel : public Component {
 public:
  static constexpr const char* kLockedTip = "当前关卡未解锁";

  // Grid sizes per source: Default, Net and Find use the normal grid.
  int32_t normalLevelcol = 5;
  int32_t normalLevelrow = 3;
  int32_t creatorLevelcol = 1;
  int32_t creatorLevelrow = 5;
  int32_t rankLevelcol = 1;
  int32_t rankLevelrow = 5;

  Handle<Button> confirmButton;

  // Selected item within the page, the page and the last page.
  int32_t selectedIndex = 0;
  int32_t page = 0;
  int32_t maxPage = 0;
  // The item that shows the selected face; -1 for none.
  int32_t lastSelectedIndex = -1;
  // The selected level, or null.
  std::shared_ptr<MapData> curSelectedMapData;
  bool hasStart = false;

  // Page 0, item 0.
  void ResetSelectedIndex();
  // Selects level `levelIndex` of the current source: its page and item.
  void SetSelectedIndex(int32_t levelIndex);
  // Selects item `index` of the current page.
  void OnItemUiClick(int32_t index);
  // Recomputes the pages of the current source (only while shown).
  void RefreshPanel();
  void RefreshSelectedItemUI() { OnItemUiClick(selectedIndex); }

  // A level of `levelType` was won: mark it passed (a first pass of a
  // built-in level gives a coin) and unlock the next one.
  void PassAndUnlockLevel(int32_t passedLevel, LevelType levelType);
  void UnLockLevel(int32_t levelIndex, LevelType levelType);

  // The confirm button: checks the lives (not for own levels), then enters.
  void OnEnterButtonClick();
  // Starts the selected level; a locked built-in level shows a tip instead.
  void EnterLevel();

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
  void Start() override;

 private:
  LevelType CurrentLevelType() const;
  std::map<int32_t, LevelData> scratchLevelDataDic_;
};

}  // namespace leapgrid
