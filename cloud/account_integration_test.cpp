// Two game installations on one machine move a save through the real
// leapgrid-services backend: the first attaches an e-mail address and a
// password to its anonymous account and plays on (its progress reaches the
// cloud by the automatic upload); the second, with its own data folder,
// switches to that account from the account panel, gets the save and quits;
// started again it is that player, logged in to that account.
//
// Each installation is the real main scene with its own save folder and the
// real HTTP client; the save store is one per process, so they take turns.
//
// The player id is public, so an installation that only copies it into its
// save gets nowhere: the account lets in only the devices bound to it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cloud/account_panel.h"
#include "cloud/cloud_manager.h"
#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/base/scoped_environment.h"
#include "platform/services/application.h"
#include "platform/store/scoped_temp_folder.h"
#include "platform/ui/input_field.h"
#include "server/server_request.h"
#include "services/app/service_process.h"
#include "ui/installation_fixture.h"

namespace leapgrid::testing {
namespace {

constexpr const char* kPanel = "Canvas/AccountPanel/Box/";

AccountPanel& PanelOf(Installation& installation) {
  return *static_cast<AccountPanel*>(installation.ui().accountPanel);
}

CloudManager& Cloud() { return *CloudManager::Instance; }

// The real leapgrid-services on fresh storage, with the game's level server
// and backend addresses pointed at it while it lives.
struct LocalServices {
  static std::string Local(int port) { return "http://127.0.0.1:" + std::to_string(port); }

  // What "account show" prints for `id`.
  std::string AccountFacts(const std::string& id) const {
    std::string out;
    services::testing::RunServices({"account", "show", id, "--data-dir", data.path().string()}, &out);
    return out;
  }

  ScopedTempFolder data{"leapgrid-account-service"};
  services::testing::ServiceProcess service{{"--data-dir", data.path().string()}};
  ScopedEnvironment levelServer{ServerRequest::kUrlEnvironment, Local(service.port())};
  ScopedEnvironment backend{CloudManager::kBackendUrlEnvironment, Local(service.backendPort())};
};

TEST(AccountIntegrationTest, ASecondInstallationSignsInAndGetsTheSaveBack) {
  LocalServices local;
  ScopedTempFolder folderA("leapgrid-install-a");
  ScopedTempFolder folderB("leapgrid-install-b");
  const std::string email = "mover@example.org";
  const std::string password = "moving-on-7";

  // A: attach the address and password, then play on; the automatic upload
  // (every 3 s here) carries the progress to the cloud.
  std::string playerA;
  std::string accountA;
  {
    Installation a(folderA.path());
    GameDataManager::overrideGameData.uploadDataTime = 3;
    GameDataManager::SaveOverrideGameData();
  }
  {
    Installation a(folderA.path());
    GameDataManager::guide.loginTip = true;
    ASSERT_TRUE(a.Await([&] { return Cloud().IsClientLoggedIn(); }));
    playerA = GameDataManager::playerData.playerId.value_or("");
    accountA = Cloud().accountId;
    ASSERT_TRUE(a.Click("Canvas/StartPanel/StartPanelDefault/AccountPanelButton")) << a.driver().lastFailure();
    ASSERT_TRUE(a.Click(std::string(kPanel) + "AccountDefaultButtons/SetPasswordButton")) << a.driver().lastFailure();
    PanelOf(a).newEmailInput.Get()->SetText(email);
    PanelOf(a).newPasswordInput.Get()->SetText(password);
    PanelOf(a).newPasswordRepeatInput.Get()->SetText(password);
    ASSERT_TRUE(a.Click(std::string(kPanel) + "SetPasswordPanel/SetPasswordConfirmButton")) << a.driver().lastFailure();
    ASSERT_TRUE(a.Answer("Yes"));
    ASSERT_TRUE(a.AwaitTip("设置密码成功"));
    ASSERT_TRUE(a.Answer("Close"));
    ASSERT_TRUE(a.Await([&] { return !a.ui().IsStopTouch(); })) << "the contact address is stored";

    GameDataManager::playerData.coin = 321;
    GameDataManager::passedLevelIds = {41, 42};
    GameDataManager::favoriteLevels = {FavoriteLevel{"路上的\"关卡\"", {41}}};
    GameDataManager::SavePlayerData();
    GameDataManager::SavePassedLevelId();
    GameDataManager::SaveFavoriteLevels();
    // Played on while the panel was open, so the first upload after it closes carries it.
    ASSERT_TRUE(a.Click(std::string(kPanel) + "CloseButton")) << a.driver().lastFailure();
    const DateTime closed = DateTime::Now();
    ASSERT_TRUE(a.Await([&] { return GameDataManager::gameDateTime.lastUploadTime > closed; }, 600))
        << "the automatic upload";
  }

  // B: a fresh installation switches to A's account from its panel.
  {
    Installation b(folderB.path());
    GameDataManager::guide.loginTip = true;
    ASSERT_TRUE(b.Await([&] { return Cloud().IsClientLoggedIn(); }));
    ASSERT_NE(GameDataManager::playerData.playerId, playerA);
    ASSERT_NE(Cloud().accountId, accountA);
    GameDataManager::playerData.coin = 1;
    ASSERT_TRUE(b.Click("Canvas/StartPanel/StartPanelDefault/AccountPanelButton")) << b.driver().lastFailure();
    ASSERT_TRUE(b.Click(std::string(kPanel) + "AccountDefaultButtons/ReloginButton")) << b.driver().lastFailure();
    ASSERT_TRUE(b.Answer("Close")) << "the warning about levels not uploaded";
    PanelOf(b).emailInput.Get()->SetText(email);
    PanelOf(b).passwordInput.Get()->SetText(password);
    ASSERT_TRUE(b.Click(std::string(kPanel) + "ReloginPanel/ReloginConfirmButton")) << b.driver().lastFailure();
    ASSERT_TRUE(b.AwaitTip("账号切换成功"));
    EXPECT_EQ(Cloud().accountId, accountA);
    ASSERT_TRUE(b.Answer("Close"));
    ASSERT_TRUE(b.AwaitTip("获取云存档成功请重新进入游戏"));
    EXPECT_FALSE(Application::quitRequested());
    ASSERT_TRUE(b.Answer("Close"));
    EXPECT_TRUE(Application::quitRequested());
  }

  // B started again is A's player on A's account, with A's progress.
  {
    Installation b(folderB.path());
    EXPECT_EQ(GameDataManager::playerData.playerId, playerA);
    EXPECT_EQ(GameDataManager::playerData.coin, 321);
    EXPECT_EQ(GameDataManager::playerData.email, email);
    EXPECT_EQ(GameDataManager::passedLevelIds, (std::vector<int32_t>{41, 42}));
    EXPECT_EQ(GameDataManager::favoriteLevels, (std::vector<FavoriteLevel>{FavoriteLevel{"路上的\"关卡\"", {41}}}));
    ASSERT_TRUE(b.Await([&] { return Cloud().IsClientLoggedIn(); }));
    EXPECT_EQ(Cloud().accountId, accountA) << "the sign-in bound B's device to A's account";
  }
  EXPECT_NE(local.AccountFacts(playerA).find("devices 2\n"), std::string::npos);
}

TEST(AccountIntegrationTest, AnInstallationThatForgesAPlayerIdCannotLogInToThatAccount) {
  LocalServices local;
  ScopedTempFolder folderA("leapgrid-install-a");
  ScopedTempFolder folderF("leapgrid-install-f");

  // A plays and uploads its save.
  std::string playerA;
  {
    Installation a(folderA.path());
    ASSERT_TRUE(a.Await([&] { return Cloud().IsClientLoggedIn(); }));
    playerA = a.PlayerId();
    GameDataManager::playerData.coin = 77;
    bool uploaded = false;
    Cloud().UpdateUserData([&] { uploaded = true; }, {}, false);
    ASSERT_TRUE(a.Await([&] { return uploaded; }));
  }
  const std::string factsOfA = local.AccountFacts(playerA);
  ASSERT_NE(factsOfA.find("player data Last"), std::string::npos) << factsOfA;

  // F read A's id off a level and writes it into its own save.
  {
    Installation f(folderF.path());
    ASSERT_TRUE(f.Await([&] { return Cloud().IsClientLoggedIn(); })) << "F's own account";
    GameDataManager::playerData.playerId = playerA;
    GameDataManager::SavePlayerData();
  }
  {
    Installation f(folderF.path());
    log::ScopedCapture captured;
    ASSERT_EQ(f.PlayerId(), playerA);
    auto refusals = [&] {
      int count = 0;
      for (const auto& line : captured.lines()) count += line.text.find("DeviceNotLinked") != std::string::npos;
      return count;
    };
    ASSERT_TRUE(f.Await([&] { return refusals() >= 2; }, 1500)) << "refused, and the automatic login tries again";
    EXPECT_FALSE(Cloud().IsClientLoggedIn());
    bool downloaded = false;
    Cloud().GetLastGameData("", [&] { downloaded = true; }, {});
    f.Settle();
    EXPECT_FALSE(downloaded) << "no login, no cloud save";
    EXPECT_NE(GameDataManager::playerData.coin, 77);
    for (const auto& line : captured.lines()) {
      EXPECT_EQ(line.text.find(GameDataManager::deviceKey), std::string::npos) << "no line shows the key: " << line.text;
    }
  }
  EXPECT_EQ(local.AccountFacts(playerA), factsOfA) << "A's account is as it was";

  {
    Installation a(folderA.path());
    ASSERT_TRUE(a.Await([&] { return Cloud().IsClientLoggedIn(); })) << "A still logs in";
  }
}

}  // namespace
}  // namespace leapgrid::testing
