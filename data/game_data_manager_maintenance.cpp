// Plain dump, plain import, backup, restore and the other maintenance
// operations. Nothing in the game's own flow calls them; they wait for the
// disk, since whoever calls them looks at the files next.
#include <exception>

#include "data/game_data_manager.h"
#include "data/save_cache.h"
#include "platform/base/log.h"
#include "platform/store/atomic_file.h"

namespace leapgrid {

std::optional<std::string> GameDataManager::GetDecryptedData() {
  if (isStopSaveToFile) return std::nullopt;
  beforeQuitSave.Invoke();
  std::optional<std::string> text;
  try {
    // Serialized in memory: the plain text never lands on disk, so a crash
    // here cannot leave an unencrypted (and then unreadable) save behind.
    SaveSettings plain = settings;
    plain.encrypt = false;
    text = save_cache::Copy().Serialize(plain);
  } catch (const std::exception& error) {
    log::Error(error.what());
    text.reset();
  }
  // The disk holds the encrypted copy afterwards, whatever happened above;
  // the caller may work on the file next, so the write is waited for.
  const bool handed = save_cache::WriteCopyToFile();
  FinishWriting();
  if (!handed || lastWriteError) text.reset();
  return text;
}

void GameDataManager::SetEncryptedData() {
  settings.encrypt = false;
  GameStartLoadData();
  settings.encrypt = true;
  if (!isStopSaveToFile) save_cache::WriteCopyToFile();
  FinishWriting();
}

void GameDataManager::BeforeDeletData() {
  beforeQuitSave.Invoke();
  changeCount = 0;
}

void GameDataManager::DeleteFile() { save_cache::Copy().Clear(); }

void GameDataManager::ClearAll() {
  BeforeDeletData();
  DeleteFile();
  GameStartLoadData();
}

void GameDataManager::BackupData() {
  FinishWriting();
  std::optional<std::string> bytes = ReadWholeFile(GetRealFullPath());
  if (!bytes) throw StoreIoError("no save file to back up at " + GetRealFullPath());
  WriteFileAtomically(GetBackupPath(), *bytes);
  log::Info("备份存档");
}

void GameDataManager::RestoreFromBackupData() {
  // No write of the old copy may land over the restored file later.
  FinishWriting();
  save_cache::Copy().Clear();
  std::error_code error;
  if (std::filesystem::exists(GetBackupPath(), error)) {
    // The backup must load before it may replace the save file: a damaged
    // backup leaves the good file where it is.
    std::optional<std::string> why;
    try {
      SaveSettings fromBackup = settings;
      fromBackup.path = GetBackupPath();
      save_cache::Copy().LoadFromDisk(fromBackup);
      save_cache::LoadEveryKey();
    } catch (const std::exception& failure) {
      why = failure.what();
    }
    if (why) {
      save_cache::Copy().Clear();
      GameStartLoadData();
      throw SaveFormatError("the backup " + GetBackupPath().string() + " does not load: " + *why);
    }
    MoveFileAtomically(GetBackupPath(), GetRealFullPath());
    log::Info("恢复存档");
  }
  GameStartLoadData();
}

}  // namespace leapgrid
