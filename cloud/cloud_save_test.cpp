// Cloud save through the real backend: the slots an upload writes, the
// automatic upload's timing, and what a download does in each case the
// account's data can be in.
#include <gtest/gtest.h>

#include "cloud/account_flow_fixture.h"
#include "cloud/cloud_save_package.h"
#include "data/game_data_manager.h"
#include "level/compress_string.h"

namespace leapgrid::testing {
namespace {

using GDM = GameDataManager;

class CloudSaveTest : public AccountFlowTest {
 protected:
  // The logged-in account's player data as the service holds it.
  std::map<std::string, std::string> StoredData() {
    // Empty until the service answers, which keeps "no answer yet" apart from "no data". An error
    // leaves it empty, so the expectation below fails.
    std::optional<BackendData> data;
    cloud().backend->GetUserData({}, [&](const BackendData& got) { data = got; }, [](const BackendError&) {});
    EXPECT_TRUE(Await([&] { return data.has_value(); }));
    return data ? std::map<std::string, std::string>(data->begin(), data->end()) : std::map<std::string, std::string>{};
  }
  // Writes past CloudManager, so a test can set up data that no upload would produce. A nullopt
  // value removes the key.
  void Store(const BackendDataUpdate& update) {
    bool done = false;
    cloud().backend->UpdateUserData(update, [&] { done = true; }, [](const BackendError& e) { ADD_FAILURE() << e.GenerateErrorReport(); });
    ASSERT_TRUE(Await([&] { return done; }));
  }
  // Uploads now; true when it succeeded.
  bool Upload() {
    // 0 while waiting, 1 after success, 2 after an error. Without a login UpdateUserData calls
    // onError before it returns, so the wait is over at once.
    int outcome = 0;
    cloud().UpdateUserData([&] { outcome = 1; }, [&] { outcome = 2; }, true);
    Await([&] { return outcome != 0; });
    return outcome == 1;
  }
  // Counts rather than flags, so a callback that ran twice would show.
  struct Outcome {
    int success = 0;
    int error = 0;
  };
  Outcome Download(const std::string& email) {
    Outcome outcome;
    cloud().GetLastGameData(email, [&] { ++outcome.success; }, [&] { ++outcome.error; });
    // The released touch lock ends the wait too, in case neither callback runs.
    Await([&] { return outcome.success + outcome.error > 0 || !ui->IsStopTouch(); });
    // The condition never holds, so this just lets the game run on a little, and a late second
    // callback is still counted.
    Await([] { return false; }, 10);
    return outcome;
  }
  // Starts from the current local save, so the copy keeps its player id and differs only in the
  // coins. The coins are set after GetUploadGameData, which fills the package.
  static std::string CopyWithCoins(int32_t coins) {
    UploadGameData package;
    package.GetUploadGameData();
    package.playerData.coin = coins;
    return cloud_save::PackCopy(package);
  }
};

TEST_F(CloudSaveTest, AnUploadWritesTheDaysSlotAndLastNamesIt) {
  StartLoggedIn();
  GDM::playerData.coin = 31;
  {
    // The clock has to stay fixed until Upload returns: the slot is chosen when the upload starts,
    // but lastUploadTime is read in the success callback. Day 3 gives slot "0".
    DateTime::ScopedClock day3(DateTime(2024, 6, 3, 9, 0, 0));
    ASSERT_TRUE(Upload());
    EXPECT_EQ(GDM::gameDateTime.lastUploadTime, DateTime(2024, 6, 3, 9, 0, 0));
  }
  auto stored = StoredData();
  EXPECT_EQ(stored["Last"], "0");
  EXPECT_EQ(cloud_save::UnpackCopy(stored["0"]).playerData.coin, 31);
  // at() throws on a missing key, where [] would insert an empty string and let the check pass.
  for (const char* key : {"3", "4", "5", "6"}) EXPECT_EQ(stored.at(key), "") << key;
  EXPECT_FALSE(ui->IsStopTouch()) << "the upload's touch lock is released";

  GDM::playerData.coin = 32;
  {
    DateTime::ScopedClock laterThatDay(DateTime(2024, 6, 3, 22, 0, 0));
    ASSERT_TRUE(Upload());
  }
  stored = StoredData();
  EXPECT_EQ(stored["Last"], "0");
  EXPECT_EQ(cloud_save::UnpackCopy(stored["0"]).playerData.coin, 32) << "the same day overwrites its slot";

  GDM::playerData.coin = 33;
  {
    // 4 % 3 = 1, so this upload goes to slot "1" and moves "Last" there. Slot "0" is not among the
    // keys it writes and keeps the 32 coins.
    DateTime::ScopedClock day4(DateTime(2024, 6, 4, 9, 0, 0));
    ASSERT_TRUE(Upload());
  }
  stored = StoredData();
  EXPECT_EQ(stored["Last"], "1");
  EXPECT_EQ(cloud_save::UnpackCopy(stored["1"]).playerData.coin, 33);
  EXPECT_EQ(cloud_save::UnpackCopy(stored["0"]).playerData.coin, 32) << "the day before survives";
}

// UpdateUserData does not queue the upload behind the login it starts: it reports the error and
// leaves trying again to the caller.
TEST_F(CloudSaveTest, WithoutALoginAnUploadFailsAndStartsOne) {
  StartLoggedIn();
  cloud().backend->ForgetLogin();
  EXPECT_FALSE(Upload());
  // Only the success callback sets this time, so it still has its initial value.
  EXPECT_EQ(GDM::gameDateTime.lastUploadTime, DateTime::MinValue());
  EXPECT_TRUE(Await([this] { return cloud().IsClientLoggedIn(); }));
}

TEST_F(CloudSaveTest, AutomaticUploadsWaitForTheIntervalAPlayedLevelAndTheOpenPanel) {
  GDM::GameStartLoadData();
  // AutoUpdateUserData reads the interval once as it starts, so the 60 seconds must be set and
  // saved before StartLoggedIn.
  GDM::overrideGameData.uploadDataTime = 60;
  GDM::SaveOverrideGameData();
  GDM::SaveCacheToFile();
  StartLoggedIn();
  // MinValue stands for "no upload yet"; the test puts it back below to watch for the second
  // upload.
  const auto uploaded = [] { return GDM::gameDateTime.lastUploadTime != DateTime::MinValue(); };
  // The routine's mark starts at 0, so the first upload is due once the engine's clock passes 60
  // seconds, however long the login took. Staying under 55 keeps the wait below positive: after a
  // login of 5 seconds it is 50.
  ASSERT_LT(engine.time().realtimeSinceStartup(), 55.0f) << "the login took too long for this test";
  Seconds(55.0 - engine.time().realtimeSinceStartup());
  EXPECT_FALSE(uploaded()) << "not before one interval";

  // A level in play holds it back however long it runs.
  control->isGameEnd = false;
  // This brings the clock to about 125 seconds, well past the 60, so only the level in play can be
  // holding the upload back.
  Seconds(70);
  EXPECT_FALSE(uploaded());
  control->isGameEnd = true;
  // A held-back upload does not move the mark, so it stays due and needs no further interval.
  EXPECT_TRUE(Await(uploaded, 600)) << "the first frame after the level";

  // The open panel holds it back too.
  GDM::gameDateTime.lastUploadTime = DateTime::MinValue();
  OpenPanel();
  // The upload above moved the mark, and 70 seconds is more than the new interval, so the open
  // panel is all that stops this one.
  Seconds(70);
  EXPECT_FALSE(uploaded());
  ASSERT_TRUE(ClickPanel("CloseButton"));
  EXPECT_TRUE(Await(uploaded, 600));
}

TEST_F(CloudSaveTest, DownloadingTheLastCopyReplacesTheSaveAndBadCopiesChangeNothing) {
  StartLoggedIn();
  const std::string playerId = GDM::playerData.playerId.value_or("");
  // Differs from the 77 coins stored later, so the test can tell a kept save from a replaced one.
  GDM::playerData.coin = 5;

  // "Last" naming a missing copy, and an unreadable copy: errors, nothing changed.
  const std::pair<const char*, BackendDataUpdate> bad[] = {
      {"a missing copy", {{"Last", "2"}, {"2", std::nullopt}}},
      {"not a package", {{"Last", "2"}, {"2", CompressString::GetStringByDataset("{\"playerData\": 7}")}}},
      {"not packed", {{"Last", "2"}, {"2", "%%%"}}},
  };
  // Each case writes both "Last" and slot "2", so none depends on the one before. The first ends
  // as Kind::Missing, the other two in ApplyCopy, which returns false before SaveToFile.
  for (const auto& [what, update] : bad) {
    Store(update);
    const Outcome outcome = Download("");
    EXPECT_EQ(outcome.error, 1) << what;
    EXPECT_EQ(outcome.success, 0) << what;
    EXPECT_EQ(GDM::playerData.coin, 5) << what;
    EXPECT_FALSE(ui->IsStopTouch()) << what;
  }

  Store({{"Last", "2"}, {"2", CopyWithCoins(77)}});
  const Outcome good = Download("");
  EXPECT_EQ(good.success, 1);
  EXPECT_EQ(GDM::playerData.coin, 77);
  // Holds because CopyWithCoins packed this same player's save.
  EXPECT_EQ(GDM::playerData.playerId, playerId);
  EXPECT_FALSE(ui->IsStopTouch());
  ReloadSave();
  EXPECT_EQ(GDM::playerData.coin, 77) << "written to the save file";
}

TEST_F(CloudSaveTest, AnAccountWithoutCopiesGivesAFreshStartTiedToTheAddress) {
  StartLoggedIn();
  // Without "Last" the account counts as never uploaded, whatever its slots may hold.
  Store({{"Last", std::nullopt}});
  const std::string oldId = GDM::playerData.playerId.value_or("");
  // Coins and a passed level give the reset something to clear; otherwise the empty list below
  // would prove nothing.
  GDM::playerData.coin = 9;
  GDM::passedLevelIds = {4};
  const Outcome outcome = Download("fresh@example.org");
  EXPECT_EQ(outcome.success, 1);
  EXPECT_EQ(GDM::playerData.email, "fresh@example.org");
  EXPECT_NE(GDM::playerData.playerId, oldId);
  EXPECT_TRUE(GDM::passedLevelIds.empty());
  // Reads the save back, which shows that the address was written to the file and not just set in
  // memory.
  ReloadSave();
  EXPECT_EQ(GDM::playerData.email, "fresh@example.org");
}

TEST_F(CloudSaveTest, TheConsolesCopyByKeyReplacesTheSaveThenQuits) {
  StartLoggedIn();
  // "Last" is left alone, as GetServerGameData looks up the given key directly.
  Store({{"1", CopyWithCoins(123)}});
  int succeeded = 0;
  cloud().GetServerGameData("9", [&] { ++succeeded; });
  // A missing copy is only logged and no callback reports it, so the test can do no more than wait
  // a while and see that nothing came.
  Await([] { return false; }, 120);
  EXPECT_EQ(succeeded, 0) << "no copy under the key: nothing happens";
  EXPECT_EQ(TipCount(), 0);

  cloud().GetServerGameData("1", [&] { ++succeeded; });
  ASSERT_TRUE(AwaitTip("获取存档成功"));
  // onSuccess runs before the tip is shown, so it has been counted by the time the tip is up.
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(GDM::playerData.coin, 123);
  ASSERT_TRUE(CloseTip());
  EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace leapgrid::testing
