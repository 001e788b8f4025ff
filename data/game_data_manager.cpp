// Start-up load, first game, flush, autosave watcher and resets.
#include "data/game_data_manager.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>

#include "app/shared/game_tools.h"
#include "data/save_cache.h"
#include "platform/base/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/background_file_writer.h"
#include "platform/store/save_cipher.h"
#include "platform/store/data_folder.h"

namespace leapgrid {
namespace {

const auto kProcessStart = std::chrono::steady_clock::now();
// A write takes milliseconds; a temporary this old was left by a killed run.
constexpr std::chrono::seconds kStaleTemporaryAge{60};

struct ManagerState {
  std::unique_ptr<SaveFile> copy = std::make_unique<SaveFile>();
  std::function<float()> realtimeClock;
  bool watcherRunning = false;
  // Destroyed first, at the latest at exit: the last write still finishes.
  BackgroundFileWriter writer;
};

ManagerState& State() {
  static ManagerState state;
  return state;
}

// Fills in the settings' path the first time the store is touched.
void Touch() {
  if (GameDataManager::settings.path.empty()) GameDataManager::settings.path = GameDataManager::GetRealFullPath();
}

// Logged once per run of failures, not every frame of a full disk; the change
// stays pending so the watcher tries again.
void NoteWriteFailure(const std::string& why) {
  if (!GameDataManager::lastWriteError) log::Error("Save file write failed: " + why);
  GameDataManager::lastWriteError = why;
  GameDataManager::changeCount =
      std::max(GameDataManager::changeCount, static_cast<float>(GameDataManager::autoSaveMaxChangeCount));
}

// Takes what the writer thread finished since the last look, on the main thread.
void TakeWriteOutcomes() {
  for (BackgroundFileWriter::Outcome& outcome : State().writer.TakeOutcomes()) {
    if (outcome.error) {
      NoteWriteFailure(*outcome.error);
    } else {
      GameDataManager::lastWriteError.reset();
      log::Info("StoreCachedFile");
    }
  }
}

}  // namespace

namespace save_cache {

SaveFile& Copy() { return *State().copy; }
void Reset() { State().copy = std::make_unique<SaveFile>(); }

void LoadEveryKey() {
  GameDataManager::LoadOverrideGameData();
  GameDataManager::LoadAppData();
  GameDataManager::LoadPlayerData();
  GameDataManager::LoadGuide();
  GameDataManager::LoadGameDateTime();
  GameDataManager::ThisGameLoad();
  GameDataManager::LoadDeviceKey();
}

// Hands the memory copy, encrypted, to the writer thread: plain text never
// touches the disk and the caller never waits on it. Returns false (and
// records why) when writes are stopped or the image cannot be made; how the
// write itself went arrives later (TakeWriteOutcomes).
bool WriteCopyToFile() {
  if (GameDataManager::isStopSaveToFile) return false;
  Touch();
  SaveSettings encrypted = GameDataManager::settings;
  encrypted.encrypt = true;
  try {
    State().writer.Submit(encrypted.path, Copy().Serialize(encrypted));
    return true;
  } catch (const std::exception& error) {
    NoteWriteFailure(error.what());
    return false;
  }
}

}  // namespace save_cache

void GameDataManager::SetRealtimeClock(std::function<float()> clock) { State().realtimeClock = std::move(clock); }

float GameDataManager::RealtimeSinceStartup() {
  if (State().realtimeClock) return State().realtimeClock();
  std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - kProcessStart;
  return elapsed.count();
}

void GameDataManager::FinishWriting() {
  State().writer.Finish();
  TakeWriteOutcomes();
}

void GameDataManager::ResetStore(const std::filesystem::path& folder) {
  // Whatever the old folder was promised goes there first.
  State().writer.Finish();
  State().writer.TakeOutcomes();
  changeCount = 0;
  beforeQuitSave.RemoveAll();
  settings = SaveSettings{};
  settings.password = build::kSavePassword;
  realFullPath = (folder / kFileName).string();
  settings.path = realFullPath;
  lastSaveTime = 0;
  autoSaveMaxChangeCount = 1;
  isStopSaveToFile = false;
  lastLoadError.reset();
  lastWriteError.reset();
  State().watcherRunning = false;
  deviceKey.clear();
  save_cache::Reset();
  ClearCommonData();
  ClearThisGameData();
}

void GameDataManager::PrepareSaveKey(const std::filesystem::path& folder) {
  SaveCipher::PrepareKey(folder / kFileName, build::kSavePassword, SaveSettings{}.kdfIterations);
}

std::string GameDataManager::GetRealFullPath() {
  if (realFullPath.empty()) realFullPath = (PersistentDataPath() / kFileName).string();
  return realFullPath;
}

std::filesystem::path GameDataManager::GetBackupPath() {
  std::filesystem::path path = GetRealFullPath();
  return path.parent_path() / kBackupFileName;
}

bool GameDataManager::IsFirstGame() {
  if (State().writer.Busy()) return false;  // the file is on its way
  std::error_code error;
  return !std::filesystem::exists(GetRealFullPath(), error);
}

void GameDataManager::GameStartLoadData() {
  // The disk is read below: what was handed to the writer lands first.
  FinishWriting();
  try {
    Touch();
    lastLoadError.reset();
    RemoveStaleTemporaries(GetRealFullPath(), kStaleTemporaryAge);
    RemoveStaleTemporaries(GetBackupPath(), kStaleTemporaryAge);
    save_cache::Copy().LoadFromDisk(settings);
    if (IsFirstGame()) {
      LoadAndSaveFirstDefaultData();
      // Before the first frame: the defaults are on disk.
      FinishWriting();
    }
    save_cache::LoadEveryKey();
    AudoSaveCacheToFile();
    appData.appVerson = build::kVersion;
    SaveAppData();
  } catch (const std::exception& error) {
    log::Error(error.what());
    lastLoadError = error.what();
    if (showLoadErrorTip) showLoadErrorTip(GameTools::GetTranslation(kLoadErrorTip));
    GameTools::GamePause(kLoadErrorPause);
    isStopSaveToFile = true;
  }
}

void GameDataManager::LoadAndSaveFirstDefaultData() {
  SaveFirstDefaultData();
  SaveCacheToFile();
}

void GameDataManager::SaveFirstDefaultData() {
  playerData.Init();
  SaveOverrideGameData();
  SaveAppData();
  SavePlayerData();
  SaveGuide();
  SaveGameDateTime();
  ThisGameSave();
  SaveDeviceKey();
  appData.appVerson = build::kVersion;
  SaveAppData();
  log::Info("首次游戏数据初始化");
}

void GameDataManager::SaveCacheToFile() {
  // Taken out first so an action that saves again lands in the next flush.
  auto actions = std::move(saveActions);
  saveActions.clear();
  for (auto& [key, action] : actions) action();
  if (isStopSaveToFile) return;

  float now = RealtimeSinceStartup();
  gameDateTime.totalPlayTime += now - lastSaveTime;
  lastSaveTime = now;
  gameDateTime.lastPlayTime = DateTime::Now();
  SaveGameDateTime();
  changeCount = 0;
  // A failure keeps the change pending (NoteWriteFailure): the watcher tries
  // again next frame.
  save_cache::WriteCopyToFile();
}

void GameDataManager::AudoSaveCacheToFile() { State().watcherRunning = true; }

void GameDataManager::OnFrame() {
  TakeWriteOutcomes();
  if (!State().watcherRunning) return;
  if (changeCount >= static_cast<float>(autoSaveMaxChangeCount)) {
    log::Info("最大改动自动存储");
    SaveCacheToFile();
  }
}

void GameDataManager::ClearCommonData() {
  guide = Guide{};
  playerData = PlayerData{};
  overrideGameData = OverrideGameData{};
  appData = ApplicationData{};
  saveActions.clear();
  gameDateTime = GameDateTime{};
}

void GameDataManager::ClearThisGameData() {
  defalutLevelDataDic.clear();
  netLevelDataDic.clear();
  netMapDataList.clear();
  rankMapDataList.clear();
  creatorLevelDataList.clear();
  passedLevelIds.clear();
  tryLevelIds.clear();
  unlockRecordIds.clear();
  failRecordIds.clear();
  recoerdReport.clear();
  likeDic.clear();
  favoriteLevels.clear();
}

void GameDataManager::ClearAllData() {
  ResetToFirstGame();
  SaveCacheToFile();
}

void GameDataManager::ResetToFirstGame() {
  ClearCommonData();
  ClearThisGameData();
  SaveFirstDefaultData();
}

}  // namespace leapgrid
