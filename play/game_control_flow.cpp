// GameControl: starting, restarting, skipping and leaving a level, and replay mode.
#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/button.h"
#include "play/game_control.h"
#include "play/level_name.h"
#include "play/sim/map_generator.h"
#include "play/sim/player.h"
#include "ui/level_server_port.h"
#include "ui/panel_ports.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

// Takes a level from waiting to running to ended, and in and out of replay mode. GameStart builds
// the map under the kGameStartWait pause; PlayerStart releases that pause, by itself after a short
// delay when isRestart is set, otherwise after the start tap. isPlayRecored marks a replay and
// outlives its restarts. Delayed starts are coroutines, each with a pending flag. Paths that
// leave, skip or replay a level first stop the pending rebuild and release the pause, so that a
// late start cannot hit the wrong level.
void SetActive(const ObjectHandle& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void GameControl::GameStart() {
  UiManager* ui = UiManager::Instance;
  MapGenerator* generator = mapGenerator.Get();
  // Random choices inside a level repeat from start to start.
  Random::InitState(0);
  // The panel belongs to replay mode, so each start sets it anew from the mode.
  if (ui) SetActive(ui->tutorialPanel, isPlayRecored);
  // Held until PlayerStart, or until a path that leaves the level releases it.
  GameTools::GamePause(kGameStartWait);
  isGameEnd = false;
  // A restarted run begins without a tap, so the prompt and the button stay as they are.
  if (ui && !isRestart) {
    SetActive(ui->startTipText, true);
    if (Button* start = ui->startButton.Get()) start->gameObject().SetActive(true);
  }

  // Stays false for a missing generator, a refused build and an exception alike, so all three take
  // the same way back.
  bool built = false;
  if (generator) {
    generator->SetLevelType(levelType);
    try {
      built = generator->Generate();
    } catch (const std::exception& e) {
      log::Error(fmt::format("Generate failed: {}", e.what()));
    }
  }
  if (!built) {
    // Nothing below may run without a map: the name and the id are read from it, and the try would
    // be counted.
    StartCoroutine(MapErrorRoutine());
    return;
  }

  if (isRestart) {
    // Keeps taps out until PlayerStart lifts the block.
    if (ui) ui->StopTouch(kGameStartWait);
    playerStartPending_ = true;
    playerStartRoutine_ = StartCoroutine(PlayerStartRoutine());
  }
  if (ui) ui->SetLevelNameText(BuildLevelName());

  if (levelType != LevelType::Default && levelType != LevelType::Creator) {
    // A level's play is counted on the server once per installation.
    if (std::optional<int32_t> id = ParseLevelId(generator->mapData->levelId)) {
      auto& tried = GameDataManager::tryLevelIds;
      // The id is stored before the request goes out, so a failed report is not sent again. Id 0
      // is stored too but never reported.
      if (std::find(tried.begin(), tried.end(), *id) == tried.end()) {
        tried.push_back(*id);
        GameDataManager::SaveTryLevelId();
        if (*id != 0) {
          const int32_t reported = *id;
          levelServer->AddLevelPlay(reported, ServerHandlers{
              [reported](const std::string&) { log::Info(fmt::format("AddLevelPlay Success: {}", reported)); },
              {},
              [reported](const std::string& answer) {
                log::Info(fmt::format("AddLevelPlay Error: {} {}", reported, answer));
              }});
        }
      }
    } else {
      log::Error("GameStart: the level has no numeric id");
    }
  }

  if (ui) ui->scenePanel->RefreshPanel();
  TryLevel();
  CheckAndSetLevelGuide();
}

std::string GameControl::BuildLevelName() const {
  const MapGenerator* generator = mapGenerator.Get();
  if (!generator) return std::string();
  return BuildLevelNameText(levelType, generator->mapIndex, *generator->mapData);
}

// The pause and the touch block are lifted before the player is looked up, so a missing player
// does not leave the game frozen.
void GameControl::PlayerStart() {
  GameTools::GameResume(kGameStartWait);
  UiManager* ui = UiManager::Instance;
  if (ui) ui->ResumeTouch(kGameStartWait);
  Player* character = player.Get();
  if (!character) {
    log::Error("Player is Null");
    return;
  }
  character->StartMove();
  if (ui) {
    SetActive(ui->startTipText, false);
    if (Button* start = ui->startButton.Get()) start->gameObject().SetActive(false);
  }
}

void GameControl::GameRestart() {
  // After a death in replay mode the run restarts by itself; in normal play
  // the start tap is needed again.
  isRestart = isPlayRecored;
  // Creator levels restart without the lives gate.
  if (levelType == LevelType::Creator) {
    StartGameStartRoutine();
    return;
  }
  ObjectHandle self = gameObject().handle();
  CheckPlayerHealth(
      [this, self] {
        if (self.Get()) StartGameStartRoutine();
      },
      [this, self] {
        if (self.Get()) OnLevelBackButtonClick();
      });
}

// The loading callback starts whatever mapIndex holds when it runs, which is why the index is
// moved on below. On the last level there is nothing to move to, and the way back closes the
// loading panel again.
void GameControl::SkipToNextMap() {
  isGameEnd = true;
  isRestart = false;
  // A rebuild still pending from a death would start the level a second time
  // and hold its pause with no start tap left to release it.
  CancelPendingGameStart();
  GameTools::GameResume(kGameStartWait);
  if (Player* character = player.Get()) character->gameObject().SetActive(false);
  MapGenerator* generator = mapGenerator.Get();
  UiManager* ui = UiManager::Instance;
  if (!generator || !ui) return;
  if (levelType == LevelType::Default) ui->chooseLevelPanel->UnLockLevel(generator->mapIndex + 1, LevelType::Default);
  ui->ShowLoadingPanel([this] { GameStart(); }, false);
  const int32_t next = NextMap(generator->mapIndex);
  // NextMap gives back the same index at the end of the list: of 3 levels, index 2 stays 2.
  if (next == generator->mapIndex) {
    OnLevelBackButtonClick();
  } else {
    generator->mapIndex = next;
    ui->chooseLevelPanel->SetSelectedIndex(next);
  }
}

// Steps on by one but never past the last index of the current list: with 3 levels, 0 gives 1 and
// 2 gives 2. Level types without a list here have 0 as their last index.
int32_t GameControl::NextMap(int32_t curMapIndex) const {
  int32_t last = 0;
  switch (levelType) {
    case LevelType::Creator:
      last = static_cast<int32_t>(GameDataManager::creatorLevelDataList.size()) - 1;
      break;
    case LevelType::Net:
      last = static_cast<int32_t>(GameDataManager::netMapDataList.size()) - 1;
      break;
    case LevelType::Default:
      if (const MapGenerator* generator = mapGenerator.Get()) {
        last = static_cast<int32_t>(generator->defaultMapList.size()) - 1;
      }
      break;
    default:
      last = 0;
      break;
  }
  return std::min(curMapIndex + 1, last);
}

// The common way out of a level, also used after a failed build, a refused ad and the last level.
// Modes and delayed starts are cleared before the pause is released, so nothing can start the
// level again behind the panel.
void GameControl::OnLevelBackButtonClick() {
  isPlayRecored = false;
  isRestart = false;
  isGameEnd = true;
  StopStartRoutines();
  UiManager* ui = UiManager::Instance;
  if (ui) ui->ResumeTouch(kGameStartWait);
  GameTools::GameResume(kGameStartWait);
  if (ui) {
    ui->scenePanel->Hide();
    // Replay mode is over, so its panel goes too.
    SetActive(ui->tutorialPanel, false);
    // The player returns to the panel that fits the level type.
    if (levelType == LevelType::Favorite) {
      ui->chooseFavoritePanel->Show();
    } else if (levelType == LevelType::Collection) {
      ui->collectionPanel->Show();
    } else {
      ui->chooseLevelPanel->Show();
    }
    ui->CloseLoadingPanel();
  }
  RemoveLevelGuide();
  if (MapGenerator* generator = mapGenerator.Get()) generator->ClearMap();
  // GameStart seeds with 0 for repeatable levels; a seed from the frame count ends that repetition
  // outside them.
  Random::InitState(time().frameCount());
  // Undoes the slower speed of a replay.
  GameTools::ChangeTimeScale(1.0f);
}

// isRestart lets GameStart set the player off without a tap, and isPlayRecored keeps the later
// restarts in replay mode.
void GameControl::PlayRecord() {
  isRestart = true;
  isPlayRecored = true;
  // The transition restarts the level; a rebuild still pending from a death must not.
  CancelPendingGameStart();
  GameTools::GameResume(kGameStartWait);
  if (UiManager* ui = UiManager::Instance) ui->ShowLoadingPanel([this] { GameStart(); }, false);
  // The replay runs at 80 % speed.
  GameTools::ChangeTimeScale(kReplayTimeScale);
}

// Leaves the replay but not the level: the same map is built again, and with isRestart off it
// waits for the start tap.
void GameControl::OnTutorialBackButtonClick() {
  isPlayRecored = false;
  isGameEnd = true;
  isRestart = false;
  StopStartRoutines();
  if (UiManager* ui = UiManager::Instance) ui->ShowLoadingPanel([this] { GameStart(); }, false);
  GameTools::ChangeTimeScale(1.0f);
}

void GameControl::TryLevel() {
  if (const MapGenerator* generator = mapGenerator.Get()) CountInLevelRecord(generator->mapIndex, &LevelData::tryCount);
}

// The member pointer picks the counter, so tries and other counts share the choice of record and
// save by level type.
void GameControl::CountInLevelRecord(int32_t index, int32_t LevelData::*counter) {
  switch (levelType) {
    case LevelType::Default:
      // A level without a record gets a default one here.
      GameDataManager::defalutLevelDataDic[index].*counter += 1;
      GameDataManager::SaveDefaultLevelData();
      break;
    case LevelType::Net: {
      auto [it, created] = GameDataManager::netLevelDataDic.try_emplace(index);
      // A level being played must be open, so a new record starts unlocked; an existing one keeps
      // its flag.
      if (created) it->second.isUnLock = true;
      it->second.*counter += 1;
      GameDataManager::SaveNetLevelData();
      break;
    }
    case LevelType::Rank:
      GameDataManager::SaveRankMapData();
      break;
    default:
      break;
  }
}

void GameControl::CheckAndSetLevelGuide() {
  // Removed first, so that a rebuild does not leave two hints and a level without one does not
  // keep the old.
  RemoveLevelGuide();
  const MapGenerator* generator = mapGenerator.Get();
  if (levelType != LevelType::Default || !generator) return;
  const int32_t index = generator->mapIndex;
  if (index != 0 && index != 1) return;
  // As a child of the tilemap, the hint goes when the map does.
  Tilemap* tilemap = generator->scene.Get();
  GameObject* hint = scene().Instantiate(fmt::format("{}{}", kLevelGuidePrefix, index),
                                         tilemap ? &tilemap->transform() : nullptr);
  levelGuide_ = hint ? hint->handle() : ObjectHandle();
}

void GameControl::RemoveLevelGuide() {
  scene().Destroy(levelGuide_.Get());
  levelGuide_.Reset();
}

// Replaces a rebuild still waiting, so two calls in a row give one start, timed from the second.
void GameControl::StartGameStartRoutine() {
  if (gameStartPending_) StopCoroutine(gameStartRoutine_);
  gameStartPending_ = true;
  gameStartRoutine_ = StartCoroutine(GameStartRoutine());
}

// Stops only the rebuild; StopStartRoutines also stops a player start that is waiting.
void GameControl::CancelPendingGameStart() {
  if (gameStartPending_) StopCoroutine(gameStartRoutine_);
  gameStartPending_ = false;
}

void GameControl::StopStartRoutines() {
  if (gameStartPending_) StopCoroutine(gameStartRoutine_);
  if (playerStartPending_) StopCoroutine(playerStartRoutine_);
  gameStartPending_ = false;
  playerStartPending_ = false;
}

Routine GameControl::GameStartRoutine() {
  // Real time, so that neither a pause nor the replay speed stretches the delay.
  co_await WaitForSecondsRealtime{kGameStartDelay};
  co_await NextFrame();
  // Cleared before the call, so that GameStart and what it reaches do not try to stop the
  // coroutine they run in.
  gameStartPending_ = false;
  GameStart();
}

Routine GameControl::PlayerStartRoutine() {
  // GameStart holds the pause during this wait, so scaled time would not do.
  co_await WaitForSecondsRealtime{kPlayerStartDelay};
  co_await NextFrame();
  playerStartPending_ = false;
  PlayerStart();
}

Routine GameControl::MapErrorRoutine() {
  // Leaves the level one frame later, once GameStart and its caller have returned.
  co_await NextFrame();
  OnLevelBackButtonClick();
}

}  // namespace leapgrid
