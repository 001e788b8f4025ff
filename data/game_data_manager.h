// GameDataManager: the game's only persistent store of progress.
//
// A static class. It owns every persistent record in static fields, keeps an
// in-memory copy of the whole save file, writes a record into that copy when
// a part asks it to save, and writes the copy to disk at the first frame
// check after a change (at most once per frame). Other parts change records
// in place through these fields and then call the record's save operation; a
// load or a clear replaces a field with a new object.
//
// The file is "GameData.es3" in the persistent data folder, encrypted and
// authenticated (see platform/store/save_cipher.h) and always replaced
// atomically. A flush makes the encrypted image on the main thread and hands
// it to a writer thread (platform/store/background_file_writer.h), so no
// frame waits on the disk; how the write went is taken back on the main
// thread at the next frame check. A file that cannot be read is never
// overwritten: the start-up
// load then stops every write for the rest of the run and the game goes on
// from memory behind a tip that quits.
//
// Two seams connect it to the engine and the UI, both set once at start-up:
// the engine's frame hook calls OnFrame() every frame (it drives the autosave
// watcher), and the UI manager installs showLoadErrorTip.
//
// Main thread only; nothing is guarded but the hand-over to the writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "data/application_data.h"
#include "data/creator_level_data.h"
#include "data/favorite_level.h"
#include "data/game_date_time.h"
#include "data/guide.h"
#include "data/level_data.h"
#include "data/override_game_data.h"
#include "data/player_data.h"
#include "level/map_data.h"
#include "platform/core/event.h"
#include "platform/store/save_file.h"

namespace leapgrid {

class GameDataManager {
 public:
  GameDataManager() = delete;

  static constexpr const char* kFileName = "GameData.es3";
  static constexpr const char* kBackupFileName = "GameData.es3.bac";
  static constexpr const char* kLoadErrorTip = "读取本地存档出错";
  static constexpr const char* kLoadErrorPause = "GameData Error";

  // --- Fields, in the store's declaration order ----------------------------

  // Save requests since the last flush.
  static inline float changeCount = 0;
  // Raised before the memory copy is thrown away or dumped in plain text.
  static inline Event<> beforeQuitSave;
  // Serializer settings used by every store operation. The path is filled in
  // on first use; the encryption switch is turned off only while a plain file
  // is taken into use.
  static inline SaveSettings settings = [] {
    SaveSettings s;
    s.password = build::kSavePassword;
    return s;
  }();
  // Data version written by SaveDataVersion.
  static constexpr int32_t version = 0;
  // Absolute path of the save file, worked out on first use.
  static inline std::string realFullPath;
  // Real time since app start at the last flush, seconds.
  static inline float lastSaveTime = 0;
  // The watcher flushes once changeCount reaches this.
  static inline int32_t autoSaveMaxChangeCount = 1;
  // Set by a failed load and never cleared in the run: flushes then never
  // write the file.
  static inline bool isStopSaveToFile = false;
  static inline Guide guide;
  static inline PlayerData playerData;
  static inline OverrideGameData overrideGameData;
  static inline ApplicationData appData;
  // Save requests deferred to the next flush (only "PlayerData" uses it).
  static inline std::map<std::string, std::function<void()>> saveActions;
  static inline GameDateTime gameDateTime;
  // Built-in level progress by the level's index in the built-in list.
  static inline std::map<int32_t, LevelData> defalutLevelDataDic;
  // Random-list progress by the level's index in that list.
  static inline std::map<int32_t, LevelData> netLevelDataDic;
  // The random level list last fetched from the level server.
  static inline std::vector<std::shared_ptr<MapData>> netMapDataList;
  // The rank level list; memory only, never stored.
  static inline std::vector<std::shared_ptr<MapData>> rankMapDataList;
  static inline std::vector<CreatorLevelData> creatorLevelDataList;
  // Server ids of cleared levels.
  static inline std::vector<int32_t> passedLevelIds;
  // Server ids of levels started at least once.
  static inline std::vector<int32_t> tryLevelIds;
  // Server ids of levels whose replay the player has unlocked.
  static inline std::vector<int32_t> unlockRecordIds;
  // Server ids of levels whose replay failed when played back.
  static inline std::vector<int32_t> failRecordIds;
  // Server ids of failed replays that later played to the end and were reported.
  static inline std::vector<int32_t> recoerdReport;
  // Vote per server level id: 1 like, -1 dislike.
  static inline std::map<int32_t, int32_t> likeDic;
  static inline std::vector<FavoriteLevel> favoriteLevels;
  // This installation's backend device key (data/device_key.h), stored under
  // "DeviceKey". It belongs to the installation, not to the player: resets
  // and cloud downloads keep it, and only another data folder has another.
  static inline std::string deviceKey;

  // --- Seams -----------------------------------------------------------------

  // Shows `text` as a tip whose close quits the app, pauses the game under
  // "Quit" and takes the touch lock "Quit". Installed by the UI manager;
  // without it (tools, headless tests) no tip is shown.
  static inline std::function<void(const std::string& text)> showLoadErrorTip;

  // Real (unscaled) seconds since app start. The engine installs its clock;
  // by default a steady clock started with the process. Empty restores it.
  static void SetRealtimeClock(std::function<float()> clock);
  static float RealtimeSinceStartup();

  // Called by the engine once every frame, also while paused: runs the
  // autosave watcher once AudoSaveCacheToFile has started it.
  static void OnFrame();

  // Why the last start-up load failed, or empty after a good one.
  static inline std::optional<std::string> lastLoadError;
  // Why the last write of the file failed, or empty after a good one; known
  // from the frame check after the write ended (or FinishWriting). A failed
  // write keeps the change pending so the watcher tries again.
  static inline std::optional<std::string> lastWriteError;

  // Waits until every flush handed to the writer is on disk and takes the
  // outcomes (lastWriteError). For quitting, tools, and tests that read the
  // file; the game's own reads of the disk (loads, backup, restore) call it
  // themselves. Also stops the writer thread until the next flush, as fork()
  // needs.
  static void FinishWriting();

  // Points the store at `folder` and puts every field back to its start
  // value (the device key too), as on the first touch of a fresh run (tools
  // and tests). A write still under way for the old folder is finished first.
  static void ResetStore(const std::filesystem::path& folder);

  // --- Start-up, flush, watcher ----------------------------------------------

  // Also removes temporary files that killed writes left in the folder. A
  // first game's defaults are on disk when it returns.
  static void GameStartLoadData();
  // Starts deriving the save key of the store in `folder` on a worker, so the
  // load that follows (GameStartLoadData) does not wait for it.
  static void PrepareSaveKey(const std::filesystem::path& folder);
  // True when no save file exists on disk and none is being written.
  static bool IsFirstGame();
  // A new player id and every record at its first-game default, saved and flushed.
  static void LoadAndSaveFirstDefaultData();
  // The same without the flush.
  static void SaveFirstDefaultData();
  // The flush: makes the encrypted image and hands it to the writer thread.
  static void SaveCacheToFile();
  static void AudoSaveCacheToFile();

  // --- Keys ------------------------------------------------------------------

  static void SaveOverrideGameData();
  static void LoadOverrideGameData();
  static void SaveAppData();
  static void LoadAppData();
  // Deferred: the record is written into the memory copy at the next flush,
  // with its state then, however often it was saved in between.
  static void SavePlayerData();
  static void LoadPlayerData();
  static void SaveGuide();
  static void LoadGuide();
  static void SaveGameDateTime();
  static void LoadGameDateTime();
  static void SaveDefaultLevelData();
  static void LoadDefaultLevelData();
  static void SaveNetLevelData();
  static void LoadNetLevelData();
  static void SaveCreatorLevelData();
  static void LoadCreatorLevelData();
  static void SaveNetMapData();
  static void LoadNetMapData();
  // The rank list's progress is not kept: both do nothing.
  static void SaveRankMapData() {}
  static void LoadRankMapData() {}
  static void SavePassedLevelId();
  static void LoadPassedLevelId();
  static void SaveLikeDic();
  static void LoadLikeDic();
  static void SaveTryLevelId();
  static void LoadTryLevelId();
  static void SaveUnlockRecordId();
  static void LoadUnlockRecordId();
  static void SaveFailRecordId();
  static void LoadFailRecordId();
  static void SaveRecordReport();
  static void LoadRecordReport();
  static void SaveFavoriteLevels();
  static void LoadFavoriteLevels();
  // Saves deviceKey, making one first when it holds none.
  static void SaveDeviceKey();
  // Takes the stored key; a save without one (or with a malformed one) keeps
  // the key in memory, or gets a new one, and saves it.
  static void LoadDeviceKey();
  // Saves "DataVersion"; not counted as a change.
  static void SaveDataVersion();
  // The eleven level-data keys, "DefaultLevelData" to "FavoriteLevels".
  static void ThisGameSave();
  static void ThisGameLoad();

  // --- Resets ------------------------------------------------------------------

  // Every record and list back to a first start with a new player id, then
  // written to the file. The device key stays.
  static void ClearAllData();
  // The same in the memory copy only: the next flush writes it, so a caller
  // that puts other records in place writes the file once, never the blank
  // start on its way there.
  static void ResetToFirstGame();
  static void ClearCommonData();
  static void ClearThisGameData();

  // --- Files and maintenance -----------------------------------------------

  static std::string GetRealFullPath();
  static std::filesystem::path GetBackupPath();
  // The memory copy as plain JSON text (what the file holds once decrypted),
  // or empty on failure or while writes are stopped. The file on disk stays
  // encrypted throughout: the plain text is never written to disk. Returns
  // once the copy is on disk.
  static std::optional<std::string> GetDecryptedData();
  // Reads the save file as plain JSON text through the start-up load and, if
  // that worked, rewrites it encrypted before it returns.
  static void SetEncryptedData();
  static void BeforeDeletData();
  // Throws away the memory copy; the file on disk is left alone.
  static void DeleteFile();
  static void ClearAll();
  // Copies the file on disk (not the unflushed memory; a flush under way
  // lands first) to "GameData.es3.bac".
  // Throws StoreIoError when there is no save file or the copy fails.
  static void BackupData();
  // Moves the backup over the save file, if there is one, and loads again.
  // The backup is read first: when it does not load, the save file stays as
  // it was and is loaded again, and SaveFormatError says why. Throws
  // StoreIoError when the move fails. Unflushed changes are lost either way.
  static void RestoreFromBackupData();
};

}  // namespace leapgrid
