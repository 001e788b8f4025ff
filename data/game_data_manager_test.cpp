/*
 * Drives the save store through whole life cycles on a real file: first start, deferred saves,
 * restarts, damaged files, failed writes, backup, restore and resets. The store is static state
 * reached through GDM, so a test changes a record, asks for a save and then steps OnFrame, which
 * hands pending changes to the writer. Results are checked on both sides: the records in memory
 * and the document read back from disk. Loading has to come first, and a load error shows in
 * isStopSaveToFile and lastLoadError instead of as an exception. Where a test needs a fresh load,
 * Restart or PointStoreAtFolder comes before the next checks.
 */
#include "data/game_data_manager.h"

#include <cctype>
#include <chrono>
#include <functional>
#include <thread>

#include "data/device_key.h"
#include "data/save_cache.h"
#include "data/save_store_test_fixture.h"
#include "platform/base/log.h"

namespace leapgrid {
namespace {

using GDM = GameDataManager;

// Top-level keys that a first start has to write. The device key has a test of its own, and the
// rank list has no entry because it does not outlive a restart.
const char* const kStoredKeys[] = {"OverrideGameData", "AppData",       "PlayerData",     "Guide",
                                   "GameDateTime",     "DefaultLevelData", "NetLevelData", "CreatorLevelData",
                                   "NetMapData",       "PassedLevelId", "LikeDic",        "TryLevelId",
                                   "UnlockRecord",     "FailRecord",    "RecordReport",   "FavoriteLevels"};

// The file is read without any OnFrame call, so the defaults must have been written by
// GameStartLoadData itself.
TEST_F(SaveStoreTest, FirstStartWritesEveryKeyWithDefaultsBeforeTheFirstFrame) {
  EXPECT_TRUE(GDM::IsFirstGame());
  GDM::GameStartLoadData();
  ASSERT_FALSE(GDM::isStopSaveToFile) << GDM::lastLoadError.value_or("");
  EXPECT_FALSE(GDM::IsFirstGame());

  SaveFile::Document stored = FileDocument();
  for (const char* key : kStoredKeys) EXPECT_TRUE(stored.contains(key)) << key;
  EXPECT_FALSE(stored.contains("DataVersion"));
  const std::string id = stored["PlayerData"]["playerId"];
  EXPECT_EQ(id.size(), 32u);
  // The default name is built from the first four characters of the id: an id that starts with
  // "ab12" gives "Player_ab12".
  EXPECT_EQ(stored["PlayerData"]["playerName"], "Player_" + id.substr(0, 4));
  EXPECT_EQ(stored["PlayerData"]["health"], 30);
  EXPECT_EQ(stored["OverrideGameData"]["uploadDataTime"], 180);
  EXPECT_EQ(GDM::appData.appVerson, build::kVersion);

  Restart();
  EXPECT_EQ(GDM::playerData.playerId, id) << "the second start reads the same player";
}

// Three requests in a row leave one queued action and one counted change, so asking often costs a
// single serialization at the flush.
TEST_F(SaveStoreTest, PlayerSavesAreDeferredToTheFlush) {
  GDM::GameStartLoadData();
  // Settles whatever the load left pending, so that the counts below come from the save requests
  // alone.
  GDM::OnFrame();
  ASSERT_EQ(GDM::changeCount, 0);
  GDM::SavePlayerData();
  GDM::SavePlayerData();
  GDM::SavePlayerData();
  EXPECT_EQ(GDM::changeCount, 1);
  EXPECT_EQ(GDM::saveActions.size(), 1u);
  // Changes after the save request still reach the file: the record is
  // serialized at the flush.
  GDM::playerData.coin = 7;
  GDM::OnFrame();
  EXPECT_EQ(FileDocument()["PlayerData"]["coin"], 7);
  EXPECT_TRUE(GDM::saveActions.empty());
}

// Unlike the player record, which is serialized at the flush, Guide is copied when SaveGuide is
// called. The flag set before the call is therefore stored and the one set after it is not.
TEST_F(SaveStoreTest, SaveRequestIsWrittenAtTheNextFrameCheckWithPlayTime) {
  realtime = 2;
  GDM::GameStartLoadData();  // first game: flushed at 2 s
  GDM::OnFrame();
  // Baseline taken after the flush at 2 s, with the clock still standing there.
  const float before = GDM::gameDateTime.totalPlayTime;
  const auto unchanged = FileBytes();
  GDM::OnFrame();
  EXPECT_EQ(FileBytes(), unchanged) << "no change, no write";

  realtime = 7.5f;
  GDM::guide.coinTip = true;
  GDM::SaveGuide();
  GDM::guide.healthTip = true;  // after the save: not in the copy
  EXPECT_EQ(FileBytes(), unchanged) << "a save request alone does not touch the disk";
  GDM::OnFrame();
  SaveFile::Document stored = FileDocument();
  EXPECT_EQ(stored["Guide"]["coinTip"], true);
  EXPECT_EQ(stored["Guide"]["healthTip"], false);
  // A flush adds the real time since the previous one: 7.5 - 2 = 5.5 s. The sum has to be in the
  // record before it is serialized, or the file would lag behind memory by one flush.
  EXPECT_FLOAT_EQ(GDM::gameDateTime.totalPlayTime, before + 5.5f);
  EXPECT_FLOAT_EQ(stored["GameDateTime"]["totalPlayTime"].get<float>(), before + 5.5f);
  EXPECT_EQ(GDM::lastSaveTime, 7.5f);
  EXPECT_EQ(GDM::changeCount, 0);
}

TEST_F(SaveStoreTest, KeysMissingFromAnOlderFileKeepDefaultsAndUnknownKeysSurvive) {
  GDM::GameStartLoadData();
  SaveFile::Document older = FileDocument();
  older.erase("FavoriteLevels");
  older["PlayerData"]["coin"] = 4;
  // An extra field inside a known record must not make the load fail.
  older["PlayerData"]["futureField"] = 1;
  older["FutureKey"] = {{"x", 1}};
  WriteFile(older, GDM::settings.password);

  // Planted so that an empty list after the load proves that a missing key resets the record to
  // its default and does not leave the old value in memory.
  GDM::favoriteLevels = {FavoriteLevel{"stale", {1}}};
  PointStoreAtFolder();
  GDM::GameStartLoadData();
  ASSERT_FALSE(GDM::isStopSaveToFile) << GDM::lastLoadError.value_or("");
  EXPECT_TRUE(GDM::favoriteLevels.empty());
  EXPECT_EQ(GDM::playerData.coin, 4);

  // Makes the store rewrite the file, so FutureKey is looked for in the store's own output and not
  // in the document written above.
  GDM::SaveFavoriteLevels();
  GDM::OnFrame();
  SaveFile::Document stored = FileDocument();
  EXPECT_TRUE(stored.contains("FavoriteLevels"));
  EXPECT_EQ(stored["FutureKey"]["x"], 1);
}

TEST_F(SaveStoreTest, EveryStoredFieldSurvivesARestartButTheRankList) {
  GDM::GameStartLoadData();
  GDM::playerData.coin = 12;
  GDM::guide.roleTip = true;
  GDM::overrideGameData.origHealth = 77;
  GDM::appData.adsPlayCountDic["Health"] = 2;
  GDM::gameDateTime.lastUploadTime = DateTime(2024, 1, 2, 3, 4, 5);
  GDM::defalutLevelDataDic[0] = LevelData{true, true, 1, 2, 3};
  GDM::netLevelDataDic[4] = LevelData{true, false, 0, 1, 1};
  // The same level goes into the net list and the rank list, so the different outcome after the
  // restart comes from the list it was in and not from its content.
  auto level = std::make_shared<MapData>();
  level->title = "random one";
  level->levelId = "81";
  GDM::netMapDataList = {level};
  GDM::rankMapDataList = {level};
  CreatorLevelData own;
  own.isPassed = true;
  own.mapData = std::make_shared<MapData>();
  own.mapData->title = "mine";
  GDM::creatorLevelDataList = {own};
  GDM::passedLevelIds = {81};
  GDM::tryLevelIds = {81, 82};
  GDM::unlockRecordIds = {83};
  GDM::failRecordIds = {84};
  GDM::recoerdReport = {85};
  GDM::likeDic = {{81, 1}, {82, -1}};
  GDM::favoriteLevels = {FavoriteLevel{"收藏", {81}}};
  GDM::SaveOverrideGameData();
  GDM::SaveAppData();
  GDM::SavePlayerData();
  GDM::SaveGuide();
  GDM::SaveGameDateTime();
  // The level dictionaries, level lists and id lists have no save call of their own here; this one
  // call has to cover them.
  GDM::ThisGameSave();
  // The rank list is asked to be saved too, and still has to be empty after the restart.
  GDM::SaveRankMapData();
  GDM::OnFrame();

  Restart();
  EXPECT_EQ(GDM::playerData.coin, 12);
  EXPECT_TRUE(GDM::guide.roleTip);
  EXPECT_EQ(GDM::overrideGameData.origHealth, 77);
  EXPECT_EQ(GDM::appData.adsPlayCountDic["Health"], 2);
  EXPECT_EQ(GDM::gameDateTime.lastUploadTime, DateTime(2024, 1, 2, 3, 4, 5));
  EXPECT_EQ(GDM::defalutLevelDataDic[0], (LevelData{true, true, 1, 2, 3}));
  EXPECT_EQ(GDM::netLevelDataDic[4], (LevelData{true, false, 0, 1, 1}));
  ASSERT_EQ(GDM::netMapDataList.size(), 1u);
  EXPECT_EQ(GDM::netMapDataList[0]->title, "random one");
  EXPECT_EQ(GDM::netMapDataList[0]->levelId, "81");
  ASSERT_EQ(GDM::creatorLevelDataList.size(), 1u);
  EXPECT_TRUE(GDM::creatorLevelDataList[0].isPassed);
  ASSERT_TRUE(GDM::creatorLevelDataList[0].mapData);
  EXPECT_EQ(GDM::creatorLevelDataList[0].mapData->title, "mine");
  EXPECT_EQ(GDM::passedLevelIds, std::vector<int32_t>{81});
  EXPECT_EQ(GDM::tryLevelIds, (std::vector<int32_t>{81, 82}));
  EXPECT_EQ(GDM::unlockRecordIds, std::vector<int32_t>{83});
  EXPECT_EQ(GDM::failRecordIds, std::vector<int32_t>{84});
  EXPECT_EQ(GDM::recoerdReport, std::vector<int32_t>{85});
  EXPECT_EQ(GDM::likeDic, (std::map<int32_t, int32_t>{{81, 1}, {82, -1}}));
  EXPECT_EQ(GDM::favoriteLevels, std::vector<FavoriteLevel>{(FavoriteLevel{"收藏", {81}})});
  EXPECT_TRUE(GDM::rankMapDataList.empty());
}

// Each case leaves an unreadable save file behind.
struct Unreadable {
  const char* name;
  // Runs at the start of a case, when no save file exists, and leaves the damaged one at SavePath.
  std::function<void(SaveStoreTest&)> make;
};

TEST_F(SaveStoreTest, UnreadableFileStopsWritesAndStaysAsItWas) {
  // Plays a first start to get a file that loads, keeps its content, then points the store at the
  // folder again so that the load under test starts afresh.
  auto goodDocument = [](SaveStoreTest& t) {
    GDM::GameStartLoadData();
    SaveFile::Document document = t.FileDocument();
    t.PointStoreAtFolder();
    return document;
  };
  const Unreadable cases[] = {
      {"changed byte",
       [&](SaveStoreTest& t) {
         goodDocument(t);
         std::string bytes = *t.FileBytes();
         // Flipping one bit always changes the byte (0x41 becomes 0x61), so the case can never
         // write back an intact file by chance.
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
         WriteFileAtomically(t.SavePath(), bytes);
       }},
      {"another password", [&](SaveStoreTest& t) { t.WriteFile(goodDocument(t), "OtherPwd"); }},
      {"plain text", [](SaveStoreTest& t) { WriteFileAtomically(t.SavePath(), R"({"PlayerData":{}})"); }},
      {"empty file", [](SaveStoreTest& t) { WriteFileAtomically(t.SavePath(), ""); }},
      {"record of the wrong shape",
       [&](SaveStoreTest& t) {
         SaveFile::Document document = goodDocument(t);
         // This file decrypts and parses; the fault shows when the Guide record is read, where
         // coinTip is a bool. One bad record has to stop the store just as a bad cipher text does.
         document["Guide"]["coinTip"] = "yes";
         t.WriteFile(document, GDM::settings.password);
       }},
      {"nested a hundred thousand deep under an unknown key",
       [&](SaveStoreTest& t) {
         // Written as text: dumping such a value would itself overflow the stack.
         std::string text = goodDocument(t).dump();
         // Drops the closing brace so that one more member can be appended: {"a":1} becomes
         // {"a":1,"Unknown":[[...]]}. The leading comma needs a document that is not empty.
         text.pop_back();
         text += ",\"Unknown\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
         SaveCipher cipher;
         // Encrypted with the right password, so the load gets past the cipher and has to refuse
         // the nesting itself, although no record uses the key.
         WriteFileAtomically(t.SavePath(), cipher.Encrypt(text, GDM::settings.password, kTestKdfIterations));
       }},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(*this);
    // Tips and pause ids carry over from the case before. They are cleared after the file is made,
    // so the exact one-element lists below belong to this load.
    tips.clear();
    GameTools::ResetPauseState();
    // Reference for the comparisons below, taken before the store sees the file.
    const std::optional<std::string> damaged = FileBytes();

    GDM::GameStartLoadData();
    EXPECT_TRUE(GDM::isStopSaveToFile);
    EXPECT_TRUE(GDM::lastLoadError.has_value());
    EXPECT_EQ(tips, std::vector<std::string>{GameTools::GetTranslation(GDM::kLoadErrorTip)});
    EXPECT_TRUE(GameTools::IsPause());
    EXPECT_EQ(GameTools::PauseId, std::vector<std::string>{GDM::kLoadErrorPause});

    // The game goes on from memory; nothing reaches the disk.
    GDM::playerData.coin = 99;
    GDM::SavePlayerData();
    GDM::SaveGuide();
    GDM::OnFrame();
    GDM::SaveCacheToFile();
    // The stop flag is tested first, so this returns before beforeQuitSave is raised or anything
    // is serialized.
    EXPECT_FALSE(GDM::GetDecryptedData().has_value());
    GDM::SetEncryptedData();
    GDM::ClearAllData();
    EXPECT_EQ(FileBytes(), damaged);

    PointStoreAtFolder();  // the app is closed: the file is still the damaged one
    EXPECT_EQ(FileBytes(), damaged);
    // Without the file, goodDocument gets a real first start again in the next case.
    std::filesystem::remove(SavePath());
  }
}

TEST_F(SaveStoreTest, FailedWriteKeepsTheChangePendingAndRetries) {
  GDM::GameStartLoadData();
  // With the folder gone, the writer has nowhere to put the file and the write fails.
  std::filesystem::remove_all(folder.path());
  GDM::guide.loginTip = true;
  GDM::SaveGuide();
  {
    log::ScopedCapture capture;
    GDM::OnFrame();
    // Waits for the writer, so that the result of the first try is known before the next frame
    // check makes the second one.
    GDM::FinishWriting();
    GDM::OnFrame();
    GDM::FinishWriting();
    EXPECT_EQ(capture.lines().size(), 3u) << "two tries, the failure logged once";
  }
  EXPECT_TRUE(GDM::lastWriteError.has_value());
  EXPECT_GE(GDM::changeCount, 1);

  std::filesystem::create_directories(folder.path());
  // No new save request is made: the change still counted from the failed write has to be enough
  // to trigger this one.
  GDM::OnFrame();
  GDM::FinishWriting();
  EXPECT_FALSE(GDM::lastWriteError.has_value());
  EXPECT_EQ(FileDocument()["Guide"]["loginTip"], true);
}

// Here the error has to arrive through OnFrame alone; FinishWriting is not called until it has
// been seen.
TEST_F(SaveStoreTest, WriteFailureReachesTheMainThreadAtAFrameCheck) {
  GDM::GameStartLoadData();
  std::filesystem::remove_all(folder.path());
  GDM::guide.loginTip = true;
  GDM::SaveGuide();
  GDM::OnFrame();
  // Frames go on while the writer thread finds out.
  for (int frame = 0; frame < 500 && !GDM::lastWriteError; ++frame) {
    // 500 rounds of 10 ms give the writer at least 5 s before the check after the loop fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    GDM::OnFrame();
  }
  EXPECT_TRUE(GDM::lastWriteError.has_value());
  std::filesystem::create_directories(folder.path());
  // A try from the last frame may still be running; it has to end before the next frame check can
  // act on its result.
  GDM::FinishWriting();
  GDM::OnFrame();
  EXPECT_EQ(FileDocument()["Guide"]["loginTip"], true) << "a retry wrote it";
  EXPECT_FALSE(GDM::lastWriteError.has_value());
}

TEST_F(SaveStoreTest, PlainDumpReturnsTheTextAndLeavesTheFileEncrypted) {
  GDM::GameStartLoadData();
  int raised = 0;
  // Added before the flush, so the single call counted below also shows that a frame check does
  // not raise the event.
  GDM::beforeQuitSave.Add([&] { ++raised; });
  GDM::playerData.coin = 5;
  GDM::SavePlayerData();
  GDM::OnFrame();
  GDM::guide.creatorTip = true;
  GDM::SaveGuide();  // unflushed, but in the memory copy

  std::optional<std::string> text = GDM::GetDecryptedData();
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(raised, 1);
  SaveFile::Document plain = ParseSaveDocument(*text);
  EXPECT_EQ(plain["PlayerData"]["coin"], 5);
  EXPECT_EQ(plain["Guide"]["creatorTip"], true);
  EXPECT_TRUE(SaveCipher::HasEncryptedMagic(*FileBytes()));
  // Holds because GetDecryptedData writes the memory copy and waits for the disk before it
  // returns; the unflushed Guide change reaches the file that way.
  EXPECT_EQ(FileDocument(), plain);
}

TEST_F(SaveStoreTest, PlainFileIsTakenIntoUseAndEncrypted) {
  GDM::GameStartLoadData();
  // The dump serves as a complete plain save that can be edited by hand.
  SaveFile::Document plain = ParseSaveDocument(*GDM::GetDecryptedData());
  plain["PlayerData"]["coin"] = 321;
  WriteFileAtomically(SavePath(), plain.dump());

  PointStoreAtFolder();
  // Loads with encryption off, turns it on again and writes, so the edited text is replaced by an
  // encrypted file with the same content.
  GDM::SetEncryptedData();
  ASSERT_FALSE(GDM::isStopSaveToFile) << GDM::lastLoadError.value_or("");
  EXPECT_TRUE(GDM::settings.encrypt);
  EXPECT_EQ(GDM::playerData.coin, 321);
  EXPECT_TRUE(SaveCipher::HasEncryptedMagic(*FileBytes()));
  EXPECT_EQ(FileDocument()["PlayerData"]["coin"], 321);

  // An encrypted file is not plain text: the load fails and nothing is written.
  const auto encrypted = FileBytes();
  PointStoreAtFolder();
  GDM::SetEncryptedData();
  EXPECT_TRUE(GDM::isStopSaveToFile);
  // The setting comes back even after a failed load, since GameStartLoadData reports through
  // isStopSaveToFile and control returns to the line that restores it.
  EXPECT_TRUE(GDM::settings.encrypt);
  EXPECT_EQ(FileBytes(), encrypted);
}

TEST_F(SaveStoreTest, BackupAndRestore) {
  GDM::GameStartLoadData();
  EXPECT_FALSE(std::filesystem::exists(GDM::GetBackupPath()));
  GDM::playerData.coin = 1;
  GDM::SavePlayerData();
  GDM::OnFrame();
  GDM::BackupData();
  // The backup is a byte copy of the encrypted file, not a new serialization, so it needs the same
  // password.
  EXPECT_EQ(ReadWholeFile(GDM::GetBackupPath()), FileBytes());

  GDM::playerData.coin = 2;
  GDM::SavePlayerData();
  GDM::OnFrame();
  GDM::playerData.coin = 3;  // unflushed: lost by the restore
  GDM::SavePlayerData();
  // At this point the backup holds coin 1, the file 2 and memory 3. The pending request for 3 must
  // not be written over the restored file.
  GDM::RestoreFromBackupData();
  EXPECT_EQ(GDM::playerData.coin, 1);
  EXPECT_FALSE(std::filesystem::exists(GDM::GetBackupPath())) << "the backup is used up";

  // Without a backup the memory copy is read again from the unchanged file.
  GDM::playerData.coin = 4;
  GDM::SavePlayerData();
  // Taken after the request for coin 4, which stays in memory; the file still holds 1 from the
  // restore.
  const auto before = FileBytes();
  GDM::RestoreFromBackupData();
  EXPECT_EQ(GDM::playerData.coin, 1);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_FALSE(GDM::isStopSaveToFile);

  std::filesystem::remove(SavePath());
  // With no save file to read, the backup is refused by an exception before anything is written.
  EXPECT_THROW(GDM::BackupData(), StoreIoError);
}

TEST_F(SaveStoreTest, RestoreKeepsTheSaveWhenTheBackupDoesNotLoad) {
  GDM::GameStartLoadData();
  GDM::playerData.coin = 7;
  GDM::SavePlayerData();
  GDM::OnFrame();
  const auto good = FileBytes();
  // The last entry decrypts and parses, so it is refused when its records are read. That is why a
  // restore loads every key before it moves the backup into place.
  const struct {
    const char* name;
    std::string backup;
  } backups[] = {
      {"damaged", "LGSV" + std::string(80, 'x')},
      {"plain text", R"({"PlayerData":{}})"},
      {"record of the wrong shape", [&] {
         // Built once, from the good file, before the loop touches the store.
         SaveFile::Document document = FileDocument();
         document["Guide"]["coinTip"] = "yes";
         SaveCipher cipher;
         return cipher.Encrypt(document.dump(), GDM::settings.password, kTestKdfIterations);
       }()},
  };
  for (const auto& b : backups) {
    SCOPED_TRACE(b.name);
    WriteFileAtomically(GDM::GetBackupPath(), b.backup);
    GDM::playerData.coin = 8;  // unflushed
    // The exception is thrown after the store has reloaded the save file, so a caller that catches
    // it can play on; the 7 below, in place of the unflushed 8, shows this.
    EXPECT_THROW(GDM::RestoreFromBackupData(), SaveFormatError);
    EXPECT_EQ(FileBytes(), good);
    EXPECT_EQ(ReadWholeFile(GDM::GetBackupPath()), b.backup) << "the refused backup stays for a look";
    EXPECT_EQ(GDM::playerData.coin, 7) << "the save file is loaded again";
    EXPECT_FALSE(GDM::isStopSaveToFile);
  }
}

TEST_F(SaveStoreTest, StartRemovesTemporariesThatKilledWritesLeft) {
  GDM::GameStartLoadData();
  const std::filesystem::path folderPath = folder.path();
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  for (const char* name : {".GameData.es3.k1LLed", ".GameData.es3.bac.k2LLed"}) {
    WriteFileAtomically(folderPath / name, "half a write");
    // Set after the write, which would otherwise leave the present time on the file.
    std::filesystem::last_write_time(folderPath / name, old);
  }
  Restart();
  EXPECT_FALSE(std::filesystem::exists(folderPath / ".GameData.es3.k1LLed"));
  EXPECT_FALSE(std::filesystem::exists(folderPath / ".GameData.es3.bac.k2LLed"));
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_FALSE(GDM::isStopSaveToFile);
}

// ClearAll drops the memory copy and loads the file again. The coins were never flushed and fall
// back to 0, while the player id was on disk and stays. ClearAllData, by contrast, makes a new
// player.
TEST_F(SaveStoreTest, ClearAllForgetsUnflushedChanges) {
  GDM::GameStartLoadData();
  const auto id = GDM::playerData.playerId;
  int raised = 0;
  GDM::beforeQuitSave.Add([&] { ++raised; });
  GDM::playerData.coin = 50;
  GDM::SavePlayerData();
  GDM::ClearAll();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(GDM::playerData.coin, 0);
  EXPECT_EQ(GDM::playerData.playerId, id);
}

TEST_F(SaveStoreTest, ClearAllDataMakesANewPlayerAndFlushesIt) {
  GDM::GameStartLoadData();
  const auto id = GDM::playerData.playerId;
  GDM::playerData.coin = 8;
  GDM::guide.firstLevel = true;
  GDM::passedLevelIds = {1, 2};
  // The reset has to empty this list as well, although it is never read back from disk.
  GDM::rankMapDataList = {std::make_shared<MapData>()};
  GDM::SavePlayerData();  // dropped by the reset
  GDM::ClearAllData();
  EXPECT_NE(GDM::playerData.playerId, id);
  EXPECT_EQ(GDM::playerData.coin, 0);
  EXPECT_FALSE(GDM::guide.firstLevel);
  EXPECT_TRUE(GDM::passedLevelIds.empty());
  EXPECT_TRUE(GDM::rankMapDataList.empty());
  // Read without a frame check in between: the reset writes the new player itself.
  SaveFile::Document stored = FileDocument();
  EXPECT_EQ(stored["PlayerData"]["playerId"], *GDM::playerData.playerId);
  // An empty list is stored as an empty array, so the key stays in the file.
  EXPECT_EQ(stored["PassedLevelId"], Json::array());
}

// The key belongs to the installation and not to the player, so it has to outlast resets that
// replace the player id.
TEST_F(SaveStoreTest, TheInstallationKeepsOneDeviceKeyThroughRestartsAndResets) {
  GDM::GameStartLoadData();
  const std::string key = GDM::deviceKey;
  ASSERT_TRUE(IsDeviceKey(key)) << key;
  EXPECT_EQ(FileDocument()["DeviceKey"], key) << "on disk with the first game's defaults";
  Restart();
  EXPECT_EQ(GDM::deviceKey, key);

  GDM::ClearAllData();
  EXPECT_EQ(GDM::deviceKey, key) << "a new player on the same installation";
  EXPECT_EQ(FileDocument()["DeviceKey"], key);
  GDM::ClearAll();
  EXPECT_EQ(GDM::deviceKey, key);
  GDM::BackupData();
  GDM::RestoreFromBackupData();
  EXPECT_EQ(GDM::deviceKey, key);

  ScopedTempFolder otherFolder("leapgrid-save-other");
  GDM::ResetStore(otherFolder.path());
  // Has to be in place before the load, because a first start already writes an encrypted file.
  GDM::settings.kdfIterations = kTestKdfIterations;
  GDM::GameStartLoadData();
  EXPECT_TRUE(IsDeviceKey(GDM::deviceKey));
  EXPECT_NE(GDM::deviceKey, key) << "another installation, another key";
}

// A bad device key is replaced and the load goes on, unlike a wrong type in Guide, which stops all
// writes.
TEST_F(SaveStoreTest, ASaveWithoutAGoodDeviceKeyGetsOneAndKeepsEverythingElse) {
  GDM::GameStartLoadData();
  GDM::playerData.coin = 17;
  GDM::SavePlayerData();
  GDM::OnFrame();
  // A freshly made key with its letters raised: the length is right, and the letter case alone
  // makes it unacceptable.
  const std::string upper = [] {
    std::string text = NewDeviceKey();
    // toupper is undefined for negative values other than EOF, and char may be signed, hence the
    // cast.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }();
  const struct {
    const char* what;
    Json stored;  // null: no "DeviceKey" at all
  } cases[] = {
      {"a save from before device keys", nullptr},
      {"an empty key", ""},
      {"a key of another shape", upper},
      {"a short key", NewDeviceKey().substr(1)},
      {"a number", 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the file the previous case left, which has a good key again, so the key is
    // erased before the bad one goes in.
    SaveFile::Document document = FileDocument();
    document.erase("DeviceKey");
    if (!c.stored.is_null()) document["DeviceKey"] = c.stored;
    WriteFile(document, GDM::settings.password);
    Restart();
    ASSERT_FALSE(GDM::isStopSaveToFile) << GDM::lastLoadError.value_or("");
    EXPECT_TRUE(IsDeviceKey(GDM::deviceKey)) << GDM::deviceKey;
    EXPECT_EQ(GDM::playerData.coin, 17);
    // The new key exists in memory right after the load, but it is this frame check that puts it
    // on disk.
    GDM::OnFrame();
    EXPECT_EQ(FileDocument()["DeviceKey"], GDM::deviceKey) << "written at the first frame check";
  }
}

// Deriving a key from a password is slow on purpose, so saves, dumps, restores and reloads within
// a run must share one result. In particular, clearing the memory copy must not discard it.
TEST_F(SaveStoreTest, KeyIsDerivedOncePerRun) {
  GDM::GameStartLoadData();
  for (int i = 0; i < 5; ++i) {
    GDM::playerData.coin = i;
    GDM::SavePlayerData();
    GDM::OnFrame();
  }
  GDM::GetDecryptedData();
  GDM::BackupData();
  GDM::RestoreFromBackupData();
  GDM::ClearAll();
  EXPECT_EQ(save_cache::Copy().cipher().derivationCount(), 1);

  Restart();
  for (int i = 0; i < 3; ++i) {
    GDM::SaveGuide();
    GDM::OnFrame();
  }
  // One derivation for the new run; the count does not carry over from before the restart.
  EXPECT_EQ(save_cache::Copy().cipher().derivationCount(), 1);
}

}  // namespace
}  // namespace leapgrid
