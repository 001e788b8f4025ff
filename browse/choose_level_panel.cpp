/*
 * Turns the item picked on a page into a level of the current source, shows that level's state and
 * starts it. The source is read from game control on each call, so the same page and item can mean
 * another level as soon as levelType changes. Start on the first showing and Activate on later
 * ones redraw the page and then repeat the selection through OnItemUiClick, which passes own and
 * server levels to their own handlers. Entering hands the level index to the map generator, and a
 * win returns through PassAndUnlockLevel, which updates the progress records and redraws.
 */
#include "browse/choose_level_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/shared/game_tools.h"
#include "browse/server_level_votes.h"
#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "ui/panel_ports.h"
#include "ui/translated_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Start draws and wires the item buttons, so they have to exist by then.
void ChooseLevelPanel::Awake() { BuildGrids(); }

void ChooseLevelPanel::Show() { gameObject().SetActive(true); }

void ChooseLevelPanel::Hide() { gameObject().SetActive(false); }

// A hidden parent also makes this false, even if the panel's own flag is on.
bool ChooseLevelPanel::IsActive() const { return gameObject().activeInHierarchy(); }

void ChooseLevelPanel::OnEnable() { Activate(); }

void ChooseLevelPanel::Start() {
  // The first activation: what Activate skips before the panel has started.
  RefreshPanel();
  OnItemUiClick(selectedIndex);
  FetchServerListIfEmpty();
  // Wiring belongs here and not in Activate, which runs at every showing and would attach the
  // handlers again each time.
  WireButtons();
  hasStart = true;
}

void ChooseLevelPanel::Activate() {
  // The flag is set and saved only in the tip's callback, so the tip returns on later visits until
  // that callback has run.
  if (CurrentLevelType() == LevelType::Net && !GameDataManager::guide.refreshRandomLevelsTip) {
    ShowTranslatedTip(kRefreshRandomTip, [] {
      GameDataManager::guide.refreshRandomLevelsTip = true;
      GameDataManager::SaveGuide();
    }, true);
  }
  // OnEnable also comes here before Start has run. Start does the same steps itself, so leaving
  // now avoids doing them twice.
  if (!hasStart) return;
  RefreshPanel();
  OnItemUiClick(selectedIndex);
  FetchServerListIfEmpty();
}

LevelType ChooseLevelPanel::CurrentLevelType() const {
  // Without a game control the browser behaves as the built-in list.
  return GameControl::Instance ? GameControl::Instance->levelType : LevelType::Default;
}

int32_t ChooseLevelPanel::ItemsPerPage() const {
  switch (CurrentLevelType()) {
    case LevelType::Creator:
      return creatorLevelcol * creatorLevelrow;
    case LevelType::Rank:
      return rankLevelcol * rankLevelrow;
    default:
      return normalLevelcol * normalLevelrow;
  }
}

// Each source multiplies the page by its own grid size: page 1, item 2 is level 17 in the 5 x 3
// grid but level 7 among the own levels or the ranking.
int32_t ChooseLevelPanel::GetLevelIndex() const {
  switch (CurrentLevelType()) {
    case LevelType::Default:
    case LevelType::Net:
      return NormalLevelIndex();
    case LevelType::Creator:
      return CreatorLevelIndex();
    case LevelType::Rank:
      return RankLevelIndex();
    default:
      return 0;
  }
}

int32_t ChooseLevelPanel::LevelCount() const {
  switch (CurrentLevelType()) {
    case LevelType::Default:
      return MapGenerator::Instance ? static_cast<int32_t>(MapGenerator::Instance->defaultMapList.size()) : 0;
    case LevelType::Net:
      return static_cast<int32_t>(GameDataManager::netMapDataList.size());
    case LevelType::Creator:
      return static_cast<int32_t>(GameDataManager::creatorLevelDataList.size());
    case LevelType::Rank:
      return static_cast<int32_t>(GameDataManager::rankMapDataList.size());
    default:
      // The found level is a list of one, or of none while nothing has been found.
      return MapGenerator::Instance && MapGenerator::Instance->findMapData ? 1 : 0;
  }
}

std::shared_ptr<MapData> ChooseLevelPanel::GetMapData(int32_t index) const {
  // An index outside the list gives null, so callers can pass the position of an empty item on the
  // last page without checking it first.
  auto at = [index](const std::vector<std::shared_ptr<MapData>>& list) -> std::shared_ptr<MapData> {
    if (index < 0 || index >= static_cast<int32_t>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)];
  };
  switch (CurrentLevelType()) {
    case LevelType::Default:
      return MapGenerator::Instance ? at(MapGenerator::Instance->defaultMapList) : nullptr;
    case LevelType::Net:
      return at(GameDataManager::netMapDataList);
    case LevelType::Rank:
      return at(GameDataManager::rankMapDataList);
    case LevelType::Creator: {
      auto& list = GameDataManager::creatorLevelDataList;
      if (index < 0 || index >= static_cast<int32_t>(list.size())) return nullptr;
      // An own level may be in the list and still have no map data, so null here does not prove
      // that the index was out of range.
      return list[static_cast<size_t>(index)].mapData;
    }
    default:
      return MapGenerator::Instance ? MapGenerator::Instance->findMapData : nullptr;
  }
}

// For Default and Net the reference is the live table that gets saved. For the other sources it is
// the shared scratch table, which the next call clears, so changes made there do not last and
// entries must not be held across calls.
std::map<int32_t, LevelData>& ChooseLevelPanel::GetLevelDataDic() {
  switch (CurrentLevelType()) {
    case LevelType::Default:
      return GameDataManager::defalutLevelDataDic;
    case LevelType::Net:
      return GameDataManager::netLevelDataDic;
    case LevelType::Find: {
      scratchLevelDataDic_.clear();
      LevelData record;
      record.isUnLock = true;
      if (MapGenerator::Instance && MapGenerator::Instance->findMapData) {
        const int32_t id = LevelIdOrZero(MapGenerator::Instance->findMapData->levelId);
        record.isPassed = Contains(GameDataManager::passedLevelIds, id);
        // likeDic is keyed by level id; a level without an entry counts as not voted on.
        auto vote = GameDataManager::likeDic.find(id);
        record.like = vote == GameDataManager::likeDic.end() ? 0 : vote->second;
      }
      scratchLevelDataDic_[0] = record;
      return scratchLevelDataDic_;
    }
    default:
      scratchLevelDataDic_.clear();
      return scratchLevelDataDic_;
  }
}

void ChooseLevelPanel::SaveLevelDataDic() const {
  switch (CurrentLevelType()) {
    case LevelType::Default:
      GameDataManager::SaveDefaultLevelData();
      break;
    case LevelType::Net:
      GameDataManager::SaveNetLevelData();
      break;
    default:
      break;
  }
}

void ChooseLevelPanel::ResetSelectedIndex() {
  selectedIndex = 0;
  page = 0;
  // selectedIndex and page are already zero here, because the click works out the level from the
  // page.
  OnItemUiClick(0);
  // Clearing this after the click makes the next SelectFace paint even item 0, which its test for
  // an unchanged index would otherwise skip, for instance when another grid has come into view.
  lastSelectedIndex = -1;
}

void ChooseLevelPanel::SetSelectedIndex(int32_t levelIndex) {
  // At least 1, so a grid size of zero cannot cause a division by zero. Level 17 at 15 a page
  // gives page 1, item 2. levelIndex must not be negative, because the remainder would then be
  // negative too.
  const int32_t perPage = std::max(1, ItemsPerPage());
  page = levelIndex / perPage;
  selectedIndex = levelIndex % perPage;
  RefreshPanel();
  OnItemUiClick(selectedIndex);
}

void ChooseLevelPanel::OnItemUiClick(int32_t index) {
  selectedIndex = index;
  const LevelType type = CurrentLevelType();
  // Find has a single level, so every item leads to index 0. Elsewhere the page offset is added:
  // item 2 on page 1 of the ranking is level 7. The result may lie past the end, which the
  // branches below treat as no level.
  const int32_t k = type == LevelType::Find ? 0 : index + page * std::max(1, ItemsPerPage());
  switch (type) {
    case LevelType::Default:
      curSelectedMapData = GetMapData(k);
      // Only a missing level disables the button. A locked one can still be confirmed, and
      // EnterLevel then answers with the tip.
      if (Button* button = confirmButton.Get()) button->SetInteractable(curSelectedMapData != nullptr);
      break;
    case LevelType::Creator:
      SelectCreatorLevel(k);
      break;
    default:
      SelectServerLevel(k);
      break;
  }
  SelectFace(index);
}

void ChooseLevelPanel::SelectServerLevel(int32_t k) {
  const LevelType type = CurrentLevelType();
  std::shared_ptr<MapData> level = GetMapData(k);
  // The four buttons act on the selected level, so they are switched together, and all are off
  // when the item is empty.
  for (const Handle<Button>* handle : {&confirmButton, &likeButton, &dislikeButton, &commentButton}) {
    if (Button* button = handle->Get()) button->SetInteractable(level != nullptr);
  }
  if (!level) {
    if (Text* text = creator.Get()) text->SetText({});
    curSelectedMapData = nullptr;
    // A vote of 0 removes the faces that the previously selected level may have left.
    ShowVote(0);
    return;
  }
  const int32_t id = LevelIdOrZero(level->levelId);
  if (Text* text = creator.Get()) {
    const std::string detail =
        type == LevelType::Rank ? fmt::format("{}:{}\n{}:{}", GameTools::GetTranslation("关卡Id"),
                                              level->levelId.value_or(std::string()), GameTools::GetTranslation("点赞"),
                                              level->totalLike)
                                : ServerLevelDetail(*level);
    // Every server level also shows what the server counted.
    text->SetText(detail + "\n" + ServerLevelStats(*level));
  }
  // A server level's progress follows the global lists.
  const bool passed = Contains(GameDataManager::passedLevelIds, id);
  auto vote = GameDataManager::likeDic.find(id);
  const int32_t likeValue = vote == GameDataManager::likeDic.end() ? 0 : vote->second;
  if (type == LevelType::Net) {
    // A changed record of the random list is saved at once.
    auto [it, created] = GameDataManager::netLevelDataDic.try_emplace(k);
    LevelData& record = it->second;
    // A level of the random list starts out unlocked, unlike a built-in one.
    if (created) record.isUnLock = true;
    // Saving depends on a real difference, so going back and forth between unchanged levels writes
    // nothing.
    if (created || record.isPassed != passed || record.like != likeValue) {
      record.isPassed = passed;
      record.like = likeValue;
      GameDataManager::SaveNetLevelData();
    }
  }
  ShowVote(likeValue);
  curSelectedMapData = level;
  FollowSelectionInComments(*level);
}

void ChooseLevelPanel::ShowVote(int32_t vote) {
  VoteFaces{like, dislike, like_Un, dislike_Un}.Apply(likeButton.Get(), dislikeButton.Get(), vote);
}

void ChooseLevelPanel::SelectFace(int32_t index) {
  // lastSelectedIndex still names the painted item, so selecting it again needs no work.
  if (index == lastSelectedIndex) return;
  const auto& items = CurrentItems();
  auto face = [&items](int32_t i, const std::string& sprite) {
    // The old index may be -1 or come from a larger grid: item 12 of the normal grid has no
    // counterpart among five own levels and is skipped.
    if (i < 0 || i >= static_cast<int32_t>(items.size())) return;
    Button* button = items[static_cast<size_t>(i)].Get();
    if (auto* image = button ? dynamic_cast<Image*>(button->targetGraphic()) : nullptr) image->SetSprite(sprite);
  };
  // The old face is cleared before the new one is set, and the index is stored last because the
  // first call still needs the old value.
  face(lastSelectedIndex, unSelectedButtonImage);
  face(index, selectedButtonImage);
  lastSelectedIndex = index;
}

void ChooseLevelPanel::PassAndUnlockLevel(int32_t passedLevel, LevelType levelType) {
  switch (levelType) {
    case LevelType::Default: {
      // The lookup creates a missing record, so a win is kept even for a level that had none.
      LevelData& record = GameDataManager::defalutLevelDataDic[passedLevel];
      // The coin depends on the old flag, so replaying a passed level earns nothing. Setting the
      // flag before the coin would stop it from being paid at all.
      if (!record.isPassed) {
        if (GameControl::Instance) GameControl::Instance->AddCoin(1);
        record.isPassed = true;
      }
      // Saving is left to UnLockLevel, which writes the table with both the pass and the unlock.
      // After the last level this adds a record for an index with no level yet.
      UnLockLevel(passedLevel + 1, LevelType::Default);
      break;
    }
    case LevelType::Creator: {
      auto& list = GameDataManager::creatorLevelDataList;
      if (passedLevel >= 0 && passedLevel < static_cast<int32_t>(list.size())) {
        // An own level has no successor to unlock, so only its flag changes. Together with a
        // complete map, this flag opens the upload.
        list[static_cast<size_t>(passedLevel)].isPassed = true;
      }
      RefreshPanel();
      GameDataManager::SaveCreatorLevelData();
      break;
    }
    case LevelType::Net:
    case LevelType::Rank: {
      // The table is chosen by the current source, not by levelType, so the two have to agree. Net
      // writes to its saved table; the ranking writes to the scratch table, which is cleared at
      // the next request.
      auto [it, created] = GetLevelDataDic().try_emplace(passedLevel);
      if (created) it->second.isUnLock = true;
      it->second.isPassed = true;
      UnLockLevel(passedLevel + 1, levelType);
      break;
    }
    default:
      break;
  }
}

void ChooseLevelPanel::UnLockLevel(int32_t levelIndex, LevelType levelType) {
  // Creates the record if needed and leaves isPassed alone, so unlocking a level again does not
  // lose its pass.
  GetLevelDataDic()[levelIndex].isUnLock = true;
  RefreshPanel();
  switch (levelType) {
    case LevelType::Creator:
      GameDataManager::SaveCreatorLevelData();
      break;
    case LevelType::Net:
      GameDataManager::SaveNetLevelData();
      break;
    case LevelType::Default:
      GameDataManager::SaveDefaultLevelData();
      break;
    default:
      break;
  }
}

void ChooseLevelPanel::OnEnterButtonClick() {
  GameControl* control = GameControl::Instance;
  if (!control) return;
  // Own levels start without the health check, so makers can try them as often as they like.
  if (control->levelType == LevelType::Creator) {
    EnterLevel();
    return;
  }
  ObjectHandle self = gameObject().handle();
  // Both callbacks may run after this call has returned, so each tests the handle before touching
  // the panel. The second brings the browser back in place of the scene panel.
  control->CheckPlayerHealth([this, self] { if (self.Get()) EnterLevel(); },
                             [self] {
                               if (UiManager::Instance) UiManager::Instance->scenePanel->Hide();
                               if (GameObject* panel = self.Get()) panel->SetActive(true);
                             });
}

void ChooseLevelPanel::EnterLevel() {
  GameControl* control = GameControl::Instance;
  MapGenerator* generator = MapGenerator::Instance;
  if (!control || !generator) return;
  const int32_t levelIndex = GetLevelIndex();
  // Level 0 needs no record, so a new player can begin. Any other built-in level needs one that is
  // unlocked, which winning the level before it provides. The return comes before the panel is
  // hidden, so the browser stays open under the tip.
  if (control->levelType == LevelType::Default && levelIndex != 0) {
    auto it = GameDataManager::defalutLevelDataDic.find(levelIndex);
    if (it == GameDataManager::defalutLevelDataDic.end() || !it->second.isUnLock) {
      ShowTranslatedTip(kLockedTip);
      return;
    }
  }
  gameObject().SetActive(false);
  // The index is handed over before GameStart, so the start already finds the chosen level.
  generator->mapIndex = levelIndex;
  control->GameStart();
  if (UiManager::Instance) UiManager::Instance->scenePanel->Show();
}

}  // namespace leapgrid
