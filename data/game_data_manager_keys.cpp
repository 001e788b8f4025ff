// The save and load operation of every key.
#include <exception>
#include <string>

#include "data/device_key.h"
#include "data/game_data_manager.h"
#include "data/save_cache.h"

namespace leapgrid {
namespace {

// Converts the field at once, so a later change to it needs another save. Nothing reaches the disk
// here: raising changeCount lets the watcher flush at a frame check once it reaches
// autoSaveMaxChangeCount.
template <typename T>
void Put(const char* key, const T& field) {
  Json value;
  json_fields::WriteValue(value, field);
  save_cache::Copy().Save(key, std::move(value));
  GameDataManager::changeCount += 1;
}

// The stored value, or nullptr when the key is absent (the field then keeps
// its current object, so keys added by later versions start at defaults).
const Json* Stored(const char* key) { return save_cache::Copy().Find(key); }

// Reads a stored key into a new value; an unreadable value is an error that
// names the key, and the field is left as it was.
template <typename T>
void Take(const char* key, T& field) {
  const Json* stored = Stored(key);
  // A stored null is treated like an absent key.
  if (stored == nullptr || stored->is_null()) return;
  try {
    // Reading starts from a fresh T, not from the current field, so old contents cannot mix into
    // the loaded record.
    T value{};
    json_fields::ReadValue(*stored, value);
    field = std::move(value);
  } catch (const std::exception& error) {
    // During the start-up load this ends in GameStartLoadData, which then stops writes for the
    // run.
    throw JsonFieldError(std::string("\"") + key + "\": " + error.what());
  }
}

}  // namespace

void GameDataManager::SaveOverrideGameData() { Put("OverrideGameData", overrideGameData); }
void GameDataManager::LoadOverrideGameData() { Take("OverrideGameData", overrideGameData); }
void GameDataManager::SaveAppData() { Put("AppData", appData); }
void GameDataManager::LoadAppData() { Take("AppData", appData); }

void GameDataManager::SavePlayerData() {
  // One queued action is enough until SaveCacheToFile empties saveActions: ten saves between two
  // flushes cost one conversion and raise changeCount by 1, not 10.
  if (saveActions.contains("PlayerData")) return;
  // The lambda reads the static playerData when it runs, not now. It bypasses Put because the
  // change is counted here, at queueing.
  saveActions["PlayerData"] = [] { save_cache::Copy().Save("PlayerData", playerData); };
  changeCount += 1;
}
// Reads the memory copy, which does not yet hold a queued save, so changes waiting for a flush are
// replaced by the stored record.
void GameDataManager::LoadPlayerData() { Take("PlayerData", playerData); }

void GameDataManager::SaveGuide() { Put("Guide", guide); }
void GameDataManager::LoadGuide() { Take("Guide", guide); }
void GameDataManager::SaveGameDateTime() { Put("GameDateTime", gameDateTime); }
void GameDataManager::LoadGameDateTime() { Take("GameDateTime", gameDateTime); }

// The key strings are part of the save format: both operations of a record must use the same one,
// and a renamed key would read as absent in existing saves.
void GameDataManager::SaveDefaultLevelData() { Put("DefaultLevelData", defalutLevelDataDic); }
void GameDataManager::LoadDefaultLevelData() { Take("DefaultLevelData", defalutLevelDataDic); }
void GameDataManager::SaveNetLevelData() { Put("NetLevelData", netLevelDataDic); }
void GameDataManager::LoadNetLevelData() { Take("NetLevelData", netLevelDataDic); }
void GameDataManager::SaveCreatorLevelData() { Put("CreatorLevelData", creatorLevelDataList); }
void GameDataManager::LoadCreatorLevelData() { Take("CreatorLevelData", creatorLevelDataList); }

void GameDataManager::SaveNetMapData() { Put("NetMapData", netMapDataList); }
void GameDataManager::LoadNetMapData() { Take("NetMapData", netMapDataList); }

void GameDataManager::SavePassedLevelId() { Put("PassedLevelId", passedLevelIds); }
void GameDataManager::LoadPassedLevelId() { Take("PassedLevelId", passedLevelIds); }
void GameDataManager::SaveLikeDic() { Put("LikeDic", likeDic); }
void GameDataManager::LoadLikeDic() { Take("LikeDic", likeDic); }
void GameDataManager::SaveTryLevelId() { Put("TryLevelId", tryLevelIds); }
void GameDataManager::LoadTryLevelId() { Take("TryLevelId", tryLevelIds); }
void GameDataManager::SaveUnlockRecordId() { Put("UnlockRecord", unlockRecordIds); }
void GameDataManager::LoadUnlockRecordId() { Take("UnlockRecord", unlockRecordIds); }
void GameDataManager::SaveFailRecordId() { Put("FailRecord", failRecordIds); }
void GameDataManager::LoadFailRecordId() { Take("FailRecord", failRecordIds); }
void GameDataManager::SaveRecordReport() { Put("RecordReport", recoerdReport); }
void GameDataManager::LoadRecordReport() { Take("RecordReport", recoerdReport); }
void GameDataManager::SaveFavoriteLevels() { Put("FavoriteLevels", favoriteLevels); }
void GameDataManager::LoadFavoriteLevels() { Take("FavoriteLevels", favoriteLevels); }

void GameDataManager::SaveDeviceKey() {
  // A well-formed key in memory is kept, so saving again does not change it; an empty or malformed
  // one is replaced first.
  if (!IsDeviceKey(deviceKey)) deviceKey = NewDeviceKey();
  Put("DeviceKey", deviceKey);
}

void GameDataManager::LoadDeviceKey() {
  const Json* stored = Stored("DeviceKey");
  // The type test must precede get_ref, which throws on a value that is not a string. A malformed
  // key thus leads to a save instead of failing the load as Take would.
  if (stored != nullptr && stored->is_string() && IsDeviceKey(stored->get_ref<const std::string&>())) {
    deviceKey = stored->get<std::string>();
  } else {
    SaveDeviceKey();
  }
}

// Without a raised changeCount this causes no flush by itself; the value goes to disk with the
// next one.
void GameDataManager::SaveDataVersion() { save_cache::Copy().Save("DataVersion", version); }

// Each call goes through Put, so changeCount rises by 11.
void GameDataManager::ThisGameSave() {
  SaveDefaultLevelData();
  SaveNetLevelData();
  SaveCreatorLevelData();
  SaveNetMapData();
  SavePassedLevelId();
  SaveLikeDic();
  SaveTryLevelId();
  SaveUnlockRecordId();
  SaveFailRecordId();
  SaveRecordReport();
  SaveFavoriteLevels();
}

// An unreadable key ends the sequence: lists before it already hold stored values, those after it
// keep what they had.
void GameDataManager::ThisGameLoad() {
  LoadDefaultLevelData();
  LoadNetLevelData();
  LoadCreatorLevelData();
  LoadNetMapData();
  LoadPassedLevelId();
  LoadLikeDic();
  LoadTryLevelId();
  LoadUnlockRecordId();
  LoadFailRecordId();
  LoadRecordReport();
  LoadFavoriteLevels();
}

}  // namespace leapgrid
