#include "browse/choose_level_panel.h"

#include <algorithm>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "platform/ui/button.h"
#include "play/game_control.h"
#include "play/level_name.h"
#include "play/sim/map_generator.h"
#include "play/panel_ports.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void ChooseLevelPanel::Start() { hasStart = true; }

LevelType ChooseLevelPanel::CurrentLevelType() const {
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
      return 1;
  }
}

std::shared_ptr<MapData> ChooseLevelPanel::GetMapData(int32_t index) const {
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
      return list[static_cast<size_t>(index)].mapData;
    }
    default:
      return MapGenerator::Instance ? MapGenerator::Instance->findMapData : nullptr;
  }
}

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
      if (MapGenerator::Instance) {
        const int32_t id = LevelIdOrZero(MapGenerator::Instance->findMapData->levelId);
        record.isPassed = Contains(GameDataManager::passedLevelIds, id);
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
  OnItemUiClick(0);
  lastSelectedIndex = -1;
}

void ChooseLevelPanel::SetSelectedIndex(int32_t levelIndex) {
  const int32_t perPage = std::max(1, ItemsPerPage());
  page = levelIndex / perPage;
  selectedIndex = levelIndex % perPage;
  RefreshPanel();
  OnItemUiClick(selectedIndex);
}

void ChooseLevelPanel::OnItemUiClick(int32_t index) {
  selectedIndex = index;
  const int32_t levelIndex = CurrentLevelType() == LevelType::Find ? 0 : index + page * std::max(1, ItemsPerPage());
  curSelectedMapData = GetMapData(levelIndex);
  if (CurrentLevelType() == LevelType::Net && curSelectedMapData) {
    // A server level's progress follows the global lists; a changed record is saved at once.
    auto [it, created] = GameDataManager::netLevelDataDic.try_emplace(levelIndex);
    LevelData& record = it->second;
    if (created) record.isUnLock = true;
    const int32_t id = LevelIdOrZero(curSelectedMapData->levelId);
    const bool passed = Contains(GameDataManager::passedLevelIds, id);
    auto vote = GameDataManager::likeDic.find(id);
    const int32_t like = vote == GameDataManager::likeDic.end() ? 0 : vote->second;
    if (created || record.isPassed != passed || record.like != like) {
      record.isPassed = passed;
      record.like = like;
      GameDataManager::SaveNetLevelData();
    }
  }
  if (Button* button = confirmButton.Get()) button->SetInteractable(curSelectedMapData != nullptr);
  lastSelectedIndex = index;
}

void ChooseLevelPanel::RefreshPanel() {
  if (!gameObject().activeInHierarchy()) return;
  const int32_t perPage = std::max(1, ItemsPerPage());
  maxPage = std::max(0, (LevelCount() - 1) / perPage);
}

void ChooseLevelPanel::PassAndUnlockLevel(int32_t passedLevel, LevelType levelType) {
  switch (levelType) {
    case LevelType::Default: {
      LevelData& record = GameDataManager::defalutLevelDataDic[passedLevel];
      if (!record.isPassed) {
        if (GameControl::Instance) GameControl::Instance->AddCoin(1);
        record.isPassed = true;
      }
      UnLockLevel(passedLevel + 1, LevelType::Default);
      break;
    }
    case LevelType::Creator: {
      auto& list = GameDataManager::creatorLevelDataList;
      if (passedLevel >= 0 && passedLevel < static_cast<int32_t>(list.size())) {
        list[static_cast<size_t>(passedLevel)].isPassed = true;
      }
      RefreshPanel();
      GameDataManager::SaveCreatorLevelData();
      break;
    }
    case LevelType::Net:
    case LevelType::Rank: {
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
  if (control->levelType == LevelType::Creator) {
    EnterLevel();
    return;
  }
  ObjectHandle self = gameObject().handle();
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
  if (control->levelType == LevelType::Default && levelIndex != 0) {
    auto it = GameDataManager::defalutLevelDataDic.find(levelIndex);
    if (it == GameDataManager::defalutLevelDataDic.end() || !it->second.isUnLock) {
      if (UiManager::Instance) UiManager::Instance->ShowTips(GameTools::GetTranslation(kLockedTip));
      return;
    }
  }
  gameObject().SetActive(false);
  generator->mapIndex = levelIndex;
  control->GameStart();
  if (UiManager::Instance) UiManager::Instance->scenePanel->Show();
}

}  // namespace leapgrid
