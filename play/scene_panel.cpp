/*
 * Decides which buttons a running level offers and carries out their clicks. RefreshPanel works
 * everything out from the map generator and the level source and leaves the results in levelId and
 * isUnlockRecord, which the click handlers read later, so it has to run after the level is built.
 * OnEnable refreshes as well, so showing the hidden panel brings it up to date. Skipping a level,
 * or replaying a locked one, goes through a confirmation tip and then an ad; each callback looks
 * the game control up again instead of keeping a pointer from the click.
 */
#include "play/scene_panel.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/text.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "ui/translated_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

void SetActive(const ObjectHandle& object, bool active) { GameTools::SetObjActive(object.Get(), active); }

void ShowButton(const Handle<Button>& button, bool shown) {
  if (Button* b = button.Get()) b->gameObject().SetActive(shown);
}

// True when a next level exists and is not unlocked; one without an entry in the dictionary counts
// as locked. With 7 levels, index 6 gives next = 7, which is out of range, so the last level
// reports false.
bool NextBuiltInLevelLocked(int32_t index, size_t levelCount) {
  const int32_t next = index + 1;
  if (next < 0 || static_cast<size_t>(next) >= levelCount) return false;
  auto it = GameDataManager::defalutLevelDataDic.find(next);
  return it == GameDataManager::defalutLevelDataDic.end() || !it->second.isUnLock;
}

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

void ScenePanel::Start() {
  BindClick(skipButton, *this, &ScenePanel::OnSkipButtonClick);
  BindClick(tutorialButton, *this, &ScenePanel::OnTutorialButtonClick);
  BindClick(faveriteButton, *this, &ScenePanel::OnFaveriteButtonClick);
  BindClick(commentButton, *this, &ScenePanel::OnCommentButtonClick);
  // This button sits in the tutorial panel, but its click is bound here and goes straight to the
  // game control.
  BindClick(tutorialBackButton, *this, [](ScenePanel&) {
    if (GameControl* control = GameControl::Instance) control->OnTutorialBackButtonClick();
  });
}

void ScenePanel::Show() { gameObject().SetActive(true); }

void ScenePanel::Hide() { gameObject().SetActive(false); }

void ScenePanel::OnEnable() {
  // Has to come before the test below, which reads the active and interactable states that this
  // call sets on the replay button.
  RefreshPanel();
  // The first-time hint says a replay can be watched: a level without one (an
  // own level) leaves it for the first level that has one.
  const Button* replay = tutorialButton.Get();
  const bool replayOffered = replay && replay->gameObject().activeSelf() && replay->interactable();
  if (!GameDataManager::guide.recordFirstTip && replayOffered) {
    // The flag is saved in the tip's callback, not when the tip opens, so a tip that does not get
    // that far comes again at the next enable.
    ShowTranslatedTip("可以观看通关演示", [] {
      GameDataManager::guide.recordFirstTip = true;
      GameDataManager::SaveGuide();
    }, true);
  }
}

void ScenePanel::RefreshPanel() {
  GameControl* control = GameControl::Instance;
  MapGenerator* generator = control ? control->mapGenerator.Get() : nullptr;
  if (!generator) return;
  const MapData& level = *generator->mapData;
  const LevelType source = control->levelType;
  levelId = LevelIdOrZero(level.levelId);

  if (source == LevelType::Default) {
    ShowButton(faveriteButton, false);
    ShowButton(commentButton, false);
    ShowButton(skipButton, NextBuiltInLevelLocked(generator->mapIndex, generator->defaultMapList.size()));
    // Replaces the number read from the level's own id: index 3 gets key -3.
    levelId = -generator->mapIndex;
  } else {
    ShowButton(faveriteButton, levelId > 0);
    ShowButton(commentButton, levelId > 0);
    ShowButton(skipButton, false);
  }

  const bool hasReplay = source != LevelType::Creator && level.mapRecord && !level.mapRecord->tick.empty();
  // A level with a positive id keeps the button visible even without a replay, but then it cannot
  // be pressed.
  ShowButton(tutorialButton, hasReplay || levelId > 0);
  if (Button* replay = tutorialButton.Get()) replay->SetInteractable(hasReplay);

  const int32_t freeReplays = GameDataManager::overrideGameData.protectRecordLevelCount;
  // With 5 free replays, keys 0 to -4 pass because they are above -5, while -5 needs an entry in
  // the unlocked list. A positive key is free only through that list.
  isUnlockRecord = (levelId <= 0 && levelId > -freeReplays) || Contains(GameDataManager::unlockRecordIds, levelId);
  SetActive(unlockRecordImage, !isUnlockRecord);

  if (Text* text = recordLevelId.Get()) {
    text->SetText(fmt::format("{0}:{1}", GameTools::GetTranslation("关卡ID"),
                              levelId > 0 ? std::to_string(levelId) : std::string("--")));
  }
  // The hint points at the replay button, so it goes with it.
  SetActive(tutorialTip, !GameDataManager::guide.recordTip && (hasReplay || levelId > 0));
}

void ScenePanel::OnTutorialButtonClick() {
  SetActive(tutorialTip, false);
  if (!GameDataManager::guide.recordTip) {
    // Set before the lock is looked at, so the hint counts as used even if the player then
    // declines the ad.
    GameDataManager::guide.recordTip = true;
    GameDataManager::SaveGuide();
  }
  GameControl* control = GameControl::Instance;
  UiManager* ui = UiManager::Instance;
  if (!control || !ui) return;
  if (isUnlockRecord) {
    control->PlayRecord();
    return;
  }
  // Copied because a refresh for another level can change levelId before the callbacks run; the
  // key stored must be that of the level the player was asked about.
  const int32_t key = levelId;
  ui->ShowAdsChoiceTips(GameTools::GetTranslation("观看广告后解锁当前关卡教程"), {}, {}, true, [key] {
    GameControl* game = GameControl::Instance;
    if (!game) return;
    game->PlayAds([key] {
      if (GameControl* current = GameControl::Instance) current->PlayRecord();
      // Keeps the saved list free of duplicates. The key is stored even when there is no game
      // control left to play the replay.
      if (!Contains(GameDataManager::unlockRecordIds, key)) {
        GameDataManager::unlockRecordIds.push_back(key);
        GameDataManager::SaveUnlockRecordId();
      }
    }, kTutorialAd);
  });
}

void ScenePanel::OnSkipButtonClick() {
  UiManager* ui = UiManager::Instance;
  if (!ui) return;
  ui->ShowAdsChoiceTips(GameTools::GetTranslation("观看广告跳过当前关卡并解锁下一关卡，是否继续"), {}, {}, true, [] {
    GameControl* game = GameControl::Instance;
    if (!game) return;
    game->PlayAds([] {
      if (GameControl* current = GameControl::Instance) current->SkipToNextMap();
    }, kSkipAd);
  });
}

void ScenePanel::OnFaveriteButtonClick() {
  if (levelId <= 0) return;
  if (UiManager* ui = UiManager::Instance) ui->addLevelToFavoritePanel->Show(levelId);
}

void ScenePanel::OnCommentButtonClick() {
  GameControl* control = GameControl::Instance;
  MapGenerator* generator = control ? control->mapGenerator.Get() : nullptr;
  UiManager* ui = UiManager::Instance;
  if (!generator || !ui) return;
  // Passes the id as text, not the numeric key; a level without an id passes an empty string.
  ui->commentPanel->Show(generator->mapData->levelId.value_or(std::string()));
}

}  // namespace leapgrid
