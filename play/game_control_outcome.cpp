// GameControl: the bookkeeping of a death and of a win, per level source.
#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "platform/base/log.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "play/sim/player.h"
#include "ui/level_server_port.h"
#include "ui/panel_ports.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

// Books how a level ended and decides where the player goes next. DieInLevel and Win are the ways
// in; both branch off first in replay mode, so a replay leaves lives, coins and win counts alone.
// Win hides the character and picks a handler by level source, which records the result and opens
// a tip or the loading panel, whose callback starts the next level or goes back. Those callbacks
// run later, so they check an ObjectHandle before they touch this object. Id lists in
// GameDataManager keep coins and reports for server levels to one per level.
bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

ServerHandlers RecordFailHandlers(int32_t levelId) {
  return ServerHandlers{
      [levelId](const std::string& answer) { log::Info(fmt::format("AddRecordFail Success: {} {}", levelId, answer)); },
      {},
      [levelId](const std::string& answer) { log::Info(fmt::format("AddRecordFail Error: {} {}", levelId, answer)); }};
}

}  // namespace

void GameControl::DieInLevel() {
  if (isPlayRecored) {
    RecordReplayFailure();
    return;
  }
  if (levelType == LevelType::Creator) return;  // own levels cost nothing

  PlayerData& playerData = GameDataManager::playerData;
  playerData.tryLevelCount += 1;
  playerData.dieCount += 1;
  GameDataManager::SavePlayerData();
  const MapGenerator* generator = mapGenerator.Get();
  const int32_t index = generator ? generator->mapIndex : 0;
  CountInLevelRecord(index, &LevelData::dieCount);
  const bool isProtected =
      levelType == LevelType::Default && index < GameDataManager::overrideGameData.protectLevelCount;
  // Only the life depends on protection; the counters above rise either way. With
  // protectLevelCount 3, a built-in level at index 2 is free and one at index 3 costs a life, as
  // does a Net level at index 0.
  if (!isProtected) AddHealth(-1);
}

void GameControl::RecordReplayFailure() {
  const MapData* level = CurrentMapData();
  if (!level) return;
  // Only server levels have a replay whose failure can be reported.
  const int32_t id = LevelIdOrZero(level->levelId);
  if (id <= 0) return;
  auto& failed = GameDataManager::failRecordIds;
  if (Contains(failed, id)) return;
  // Stored and saved before the tip and the report, so the next failed replay of this level stops
  // at the check above: no second tip, voucher or report.
  failed.push_back(id);
  GameDataManager::SaveFailRecordId();
  const std::optional<std::string>& ownId = GameDataManager::playerData.playerId;
  // A player's own level earns no tip and no voucher, but its failure is still reported below.
  if (level->creatorId != ownId) {
    if (UiManager* ui = UiManager::Instance) {
      ui->ShowTips(GameTools::GetTranslation("通关演示模拟失败"), {},
                   [] {
                     GameDataManager::appData.adsVoucherCount += 1;
                     GameDataManager::SaveAppData();
                   },
                   true);
    }
  }
  levelServer->AddRecordFail(id, 1, RecordFailHandlers(id));
}

void GameControl::Win() {
  isGameEnd = true;
  isRestart = false;
  Player* character = player.Get();
  // Hidden, not destroyed: the run's mapRecord is still read below for the log and by WinCreator.
  if (character) character->gameObject().SetActive(false);

  if (isPlayRecored) {
    WinInReplay();
    return;
  }
  if (character) log::Info(character->mapRecord->ToString());
  switch (levelType) {
    case LevelType::Default:
      WinDefault();
      break;
    case LevelType::Net:
    case LevelType::Rank:
      WinServerList();
      break;
    case LevelType::Find:
    case LevelType::Favorite:
    case LevelType::Collection:
      WinSingleLevel();
      break;
    case LevelType::Creator:
      WinCreator();
      break;
  }
}

void GameControl::WinInReplay() {
  if (UiManager* ui = UiManager::Instance) {
    ObjectHandle self = gameObject().handle();
    ui->ShowTips(GameTools::GetTranslation("教程演示完毕"), {}, [this, self] {
      if (self.Get()) OnTutorialBackButtonClick();
    });
  }
  const MapData* level = CurrentMapData();
  const int32_t id = level ? LevelIdOrZero(level->levelId) : 0;
  // A replay that failed here before has now played to the end: withdraw
  // this installation's failure report, once.
  if (id > 0 && Contains(GameDataManager::failRecordIds, id) && !Contains(GameDataManager::recoerdReport, id)) {
    levelServer->AddRecordFail(id, -1, RecordFailHandlers(id));
    // The id also stays in failRecordIds, so after one failure (+1) and one withdrawal (-1)
    // neither a new failure nor a new success is reported.
    GameDataManager::recoerdReport.push_back(id);
    GameDataManager::SaveRecordReport();
  }
}

void GameControl::CountWin() {
  PlayerData& playerData = GameDataManager::playerData;
  // Rises at a win as well as at a death, so it counts finished runs: one death and one win give
  // tryLevelCount 2, dieCount 1 and winCount 1.
  playerData.tryLevelCount += 1;
  playerData.winCount += 1;
  GameDataManager::SavePlayerData();
}

void GameControl::PassServerLevel(const std::optional<std::string>& levelId) {
  const std::optional<int32_t> id = ParseLevelId(levelId);
  if (!id) {
    log::Error("Win: the level has no numeric id");
    return;
  }
  auto& passed = GameDataManager::passedLevelIds;
  if (Contains(passed, *id)) return;
  // Listed and saved before the coin and the report, which makes both happen once per id; the coin
  // does not wait for the server's answer.
  passed.push_back(*id);
  GameDataManager::SavePassedLevelId();
  AddCoin(1);
  // The server counts each install's first clear of a level.
  const int32_t reported = *id;
  levelServer->AddLevelPass(reported, ServerHandlers{{}, {}, [reported](const std::string& answer) {
                                                       log::Info(fmt::format("AddLevelPass Error: {} {}", reported, answer));
                                                     }});
}

LevelBrowserPort& GameControl::Browser() const {
  UiManager* ui = UiManager::Instance;
  return ui ? *ui->chooseLevelPanel : NullLevelBrowser::Shared();
}

void GameControl::WinDefault() {
  const int32_t index = mapGenerator->mapIndex;
  // Comes before GoToNextLevel because that call uploads the passed-level total, which has to
  // include this level.
  Browser().PassAndUnlockLevel(index, LevelType::Default);
  CountWin();
  GoToNextLevel(false);
}

void GameControl::WinServerList() {
  MapGenerator& generator = *mapGenerator;
  PassServerLevel(generator.mapData->levelId);
  Browser().PassAndUnlockLevel(generator.mapIndex, levelType);
  CountWin();
  if (levelType == LevelType::Net) {
    GoToNextLevel(true);
    // GoToNextLevel has already sent the passed-level total, so returning here keeps it from being
    // sent twice.
    return;
  }
  ObjectHandle self = gameObject().handle();
  if (UiManager* ui = UiManager::Instance) {
    ui->ShowLoadingPanel([this, self] {
      if (self.Get()) OnLevelBackButtonClick();
    }, false);
  }
  UploadPassedLevelCountCount();
}

void GameControl::WinSingleLevel() {
  const std::optional<std::string> levelId = mapGenerator->findMapData->levelId;
  PassServerLevel(levelId);
  CountWin();
  if (UiManager* ui = UiManager::Instance) {
    ObjectHandle self = gameObject().handle();
    // A level that never was on the server (one given on the command line)
    // shows "--" for its id, as its name lines do.
    const std::string shownId = levelId && !levelId->empty() ? *levelId : std::string("--");
    const std::string text = fmt::format("{0}\n{1}:{2}", GameTools::GetTranslation("通关成功"),
                                         GameTools::GetTranslation("关卡ID"), shownId);
    ui->ShowTips(text, {}, [this, self] {
      UiManager* current = UiManager::Instance;
      if (!self.Get() || !current) return;
      // The cover opens only once the tip is closed, so the UI manager and this object are both
      // looked up again by then. The true at the end allows the vote prompt before the level is
      // left.
      current->ShowLoadingPanel([this, self] {
        if (self.Get()) OnLevelBackButtonClick();
      }, true);
    }, true);
  }
  UploadPassedLevelCountCount();
}

void GameControl::WinCreator() {
  const int32_t index = mapGenerator->mapIndex;
  auto& list = GameDataManager::creatorLevelDataList;
  if (index >= 0 && index < static_cast<int32_t>(list.size())) {
    CreatorLevelData& own = list[static_cast<size_t>(index)];
    own.isPassed = true;
    // The clearing run becomes the level's replay record.
    if (Player* character = player.Get()) {
      if (own.mapData) own.mapData->mapRecord = character->mapRecord;
    }
    GameDataManager::SaveCreatorLevelData();
  }
  if (UiManager* ui = UiManager::Instance) {
    ObjectHandle self = gameObject().handle();
    // An own level pays no coin and adds nothing to winCount, and closing the tip goes back
    // directly, with no cover.
    ui->ShowTips(GameTools::GetTranslation("通关成功"), {}, [this, self] {
      if (self.Get()) OnLevelBackButtonClick();
    });
  }
  UploadPassedLevelCountCount();
}

void GameControl::GoToNextLevel(bool isShowGameEndLike) {
  MapGenerator& generator = *mapGenerator;
  UiManager* ui = UiManager::Instance;
  ObjectHandle self = gameObject().handle();
  const int32_t next = NextMap(generator.mapIndex);
  // At the end of the list NextMap answers with the index it was given: with two levels, 0 gives 1
  // but 1 gives 1.
  if (next == generator.mapIndex) {
    // The last level of the list leads back to the browser.
    if (ui) {
      ui->ShowLoadingPanel([this, self] {
        if (self.Get()) OnLevelBackButtonClick();
      }, isShowGameEndLike);
    }
  } else {
    // Set before the cover starts, because GameStart runs later from the callback and has to find
    // the new index.
    generator.mapIndex = next;
    Browser().SetSelectedIndex(next);
    if (ui) {
      ui->ShowLoadingPanel([this, self] {
        if (self.Get()) GameStart();
      }, isShowGameEndLike);
    }
  }
  UploadPassedLevelCountCount();
}

}  // namespace leapgrid
