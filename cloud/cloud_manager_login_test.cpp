// Login and identity against the real backend: the device account, the
// retry rhythm, attaching an address and password, signing in with them from
// another device, the reset mail, display names, and abuse (throttled wrong
// passwords, a session ended by a password reset).
#include <httplib.h>

#include <fstream>
#include <sstream>

#include "app/shared/game_tools.h"
#include "cloud/cloud_manager_test_fixture.h"
#include "platform/base/log.h"
#include "services/app/throttle_window.h"

namespace leapgrid::testing {
namespace {

// Drives CloudManager's sign-in flows frame by frame and judges them by what a player or operator
// would see: the top tip, the held touch locks and the account facts the service prints. The usual
// rhythm is to call a flow, check its lock at once, run Settle until no request is in flight, then
// check the outcome. A second device is played within the same game by changing the player id,
// forgetting the login and logging in again. SwitchableBackend counts device logins and can cut
// the service off.
constexpr const char* kEmail = "leaper@example.com";
constexpr const char* kPassword = "jump-jump-42";

std::string Tr(const char* text) { return GameTools::GetTranslation(text); }

TEST_F(CloudManagerTest, TheFirstLoginMakesTheDeviceAccountAndNoLaterAttemptIsMade) {
  StartGame();
  EXPECT_EQ(backendClient.customIdLogins, 1) << "the first login goes out at start";
  ASSERT_TRUE(WaitForLogin());
  EXPECT_FALSE(cloud->accountId.empty());
  EXPECT_NE(AccountFacts(PlayerId()).find("account " + cloud->accountId), std::string::npos)
      << "the account is the one of the device's player id";
  EXPECT_GE(panel.refreshes, 1);

  // Longer than three retry periods of ten seconds, so a retry timer still running would show in
  // the count.
  Seconds(35);
  EXPECT_EQ(backendClient.customIdLogins, 1) << "no automatic attempt after the first success";
}

TEST_F(CloudManagerTest, WithoutTheServiceTheLoginIsRetriedEveryTenSecondsUntilOneSucceeds) {
  // Set before StartGame, whose first frame already sends the first login.
  backendClient.down = true;
  log::ScopedCapture captured;
  StartGame();
  EXPECT_EQ(backendClient.customIdLogins, 1);
  EXPECT_TRUE(captured.Contains("ServiceUnavailable")) << "a failed login is logged";
  EXPECT_EQ(TipCount(), 0) << "and shows nothing";
  // The checks sit on both sides of the ten-second mark: 9.9 s still has one login, 10.1 s has
  // two, and 20.1 s has three.
  Seconds(9.9);
  EXPECT_EQ(backendClient.customIdLogins, 1);
  Seconds(0.2);
  EXPECT_EQ(backendClient.customIdLogins, 2);
  Seconds(10);
  EXPECT_EQ(backendClient.customIdLogins, 3);

  // The service returns at 20.1 s, but the game notices only with the next regular attempt, the
  // fourth, at about 30 s.
  backendClient.down = false;
  Seconds(10);
  EXPECT_EQ(backendClient.customIdLogins, 4);
  ASSERT_TRUE(WaitForLogin());
  Seconds(30);
  EXPECT_EQ(backendClient.customIdLogins, 4);
}

TEST_F(CloudManagerTest, AMissingPlayerIdShowsTheSaveErrorAndNeverReachesTheService) {
  // No first frame yet, so the id can be emptied before the first login would go out.
  StartGame(false);
  GameDataManager::playerData.playerId = "";
  Frame();
  EXPECT_EQ(TopTipText(), Tr("存档错误"));
  // Time for two more retries; the counter sits in the client, so zero means that none of them got
  // past CloudManager.
  Seconds(25);
  EXPECT_EQ(backendClient.customIdLogins, 0);
  // Asked directly, the login is logged and skipped too.
  GameDataManager::playerData.playerId = "   ";
  // An id of blanks counts as missing, just like an empty one.
  cloud->Login();
  EXPECT_EQ(backendClient.customIdLogins, 0);
}

TEST_F(CloudManagerTest, AttachingAnAddressTipsEachRefusalAndSignsInFromAnotherDevice) {
  StartGame();
  // Before the login has answered: the caller hears at once and a login starts.
  int errors = 0;
  // The first login is still unanswered, so AddPassword takes its offline branch, and both the
  // error and the tip are there when it returns.
  cloud->AddPassword(kEmail, kPassword, {}, [&](const BackendError&) { ++errors; });
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(TopTipText(), Tr("正在连接服务器"));
  ASSERT_TRUE(WaitForLogin());
  const std::string firstAccount = cloud->accountId;

  struct Case {
    const char* email;
    const char* password;
    std::string tip;
  };
  // Each row pairs one bad input with the tip it must give: a password that is too short, then a
  // malformed address.
  const Case refusals[] = {
      {kEmail, "short", Tr("邮箱或密码错误")},
      {"not-an-address", kPassword, Tr("无法找到邮箱地址")},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.email);
    bool succeeded = false;
    cloud->AddPassword(c.email, c.password, [&] { succeeded = true; }, {});
    // Checked before any frame runs, while the request is still open; after Settle the same lock
    // must be gone.
    EXPECT_TRUE(Holds(ui->stopTouhId, CloudManager::kAddPasswordReason));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(TopTipText(), c.tip);
    EXPECT_FALSE(Holds(ui->stopTouhId, CloudManager::kAddPasswordReason));
  }
  EXPECT_NE(AccountFacts(PlayerId()).find("password none"), std::string::npos) << "refusals change nothing";

  bool attached = false;
  cloud->AddPassword(kEmail, kPassword, [&] { attached = true; }, {});
  // Covers two requests: the success callback of the first sends the contact address before Settle
  // can see an idle client.
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(attached);
  EXPECT_EQ(TopTipText(), Tr("设置密码成功"));
  EXPECT_FALSE(HoldsAccountLock()) << "the password's and the contact address's locks are both released";
  // Looking the account up by its address shows that the service now ties that address to the
  // first account.
  const std::string facts = AccountFacts(kEmail);
  EXPECT_NE(facts.find("account " + firstAccount), std::string::npos);
  EXPECT_NE(facts.find("contact " + std::string(kEmail)), std::string::npos);

  // Here the account itself already has an address, which gives another tip than an address taken
  // by someone else, as tested below.
  cloud->AddPassword("other@example.com", kPassword, {}, {});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TopTipText(), Tr("邮箱已被注册"));

  // Another device: its own anonymous account, where the address is taken.
  GameDataManager::playerData.playerId = "second-device";
  // Without this the client would keep the first device's session; the new player id is already
  // set, so the next login makes a different account.
  backendClient.ForgetLogin();
  cloud->Login();
  ASSERT_TRUE(WaitForLogin());
  ASSERT_NE(cloud->accountId, firstAccount);
  const std::string secondAccount = cloud->accountId;
  cloud->AddPassword(kEmail, kPassword, {}, {});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TopTipText(), Tr("该账号已存在"));
  // Closing the error tip is what opens the question about the reset mail, so the two tips must be
  // answered in this order.
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  EXPECT_EQ(TopTipText(), Tr("是否需要重置密码"));
  ASSERT_TRUE(AnswerTip("Yes"));
  Frame();
  // The panel is a recorder, so the offer is only noted and no mail goes out here.
  EXPECT_EQ(panel.resetOffers, std::vector<std::string>{kEmail}) << "the reset mail is offered for that address";

  bool switched = false;
  int loginErrors = 0;
  cloud->LoginWithEmail(kEmail, "wrong-password", [&] { switched = true; }, [&](const BackendError&) { ++loginErrors; });
  EXPECT_TRUE(Holds(ui->stopTouhId, CloudManager::kLoginWithEmailReason));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TopTipText(), Tr("邮箱或密码错误"));
  EXPECT_EQ(loginErrors, 1);
  // A refused sign-in must leave the second device on its own account.
  EXPECT_EQ(cloud->accountId, secondAccount);

  cloud->LoginWithEmail(kEmail, kPassword, [&] { switched = true; }, {});
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(switched);
  EXPECT_EQ(cloud->accountId, firstAccount);
  EXPECT_FALSE(HoldsAccountLock());
}

TEST_F(CloudManagerTest, ThrottledWrongPasswordsEndAsATipAndKeepTheAccount) {
  // The test needs all its attempts inside one throttle window; if the window turned over midway,
  // the count would start again and the last login could succeed.
  services::testing::WaitForRoomInThrottleWindow(std::chrono::seconds(90));
  StartGame();
  ASSERT_TRUE(WaitForLogin());
  cloud->AddPassword(kEmail, kPassword, {}, {});
  ASSERT_TRUE(Settle());
  GameDataManager::playerData.playerId = "thief-device";
  backendClient.ForgetLogin();
  cloud->Login();
  ASSERT_TRUE(WaitForLogin());
  const std::string thief = cloud->accountId;

  // All ten guesses must still be answered as plain wrong passwords. Each tip is closed so that
  // the next check reads the tip of its own attempt.
  for (int attempt = 0; attempt < 10; ++attempt) {
    cloud->LoginWithEmail(kEmail, "guess-" + std::to_string(attempt), {}, {});
    ASSERT_TRUE(Settle());
    ASSERT_EQ(TopTipText(), Tr("邮箱或密码错误")) << attempt;
    ASSERT_TRUE(AnswerTip("Close"));
    Frame();
  }
  BackendError refused;
  // The eleventh attempt uses the right password, so only the throttle can be the reason for its
  // refusal.
  cloud->LoginWithEmail(kEmail, kPassword, {}, [&](const BackendError& e) { refused = e; });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(refused.kind, BackendErrorKind::TooManyRequests);
  // This tip is the general retry text, a line break and the service's own message.
  EXPECT_EQ(TopTipText(), Tr("登录失败请重试") + "\n" + refused.errorMessage);
  EXPECT_FALSE(refused.errorMessage.empty());
  EXPECT_EQ(cloud->accountId, thief) << "even the right password waits out the throttle";
  EXPECT_FALSE(HoldsAccountLock());
}

TEST_F(CloudManagerTest, TheResetMailEndsEverySessionAndTheNextNameChangeLogsInAgain) {
  StartGame();
  ASSERT_TRUE(WaitForLogin());
  cloud->AddPassword(kEmail, kPassword, {}, {});
  ASSERT_TRUE(Settle());

  cloud->SendAccountRecoveryEmail("nope", {}, {});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TopTipText(), Tr("无法找到邮箱地址"));
  bool sent = false;
  cloud->SendAccountRecoveryEmail(kEmail, [&] { sent = true; }, {});
  EXPECT_TRUE(Holds(ui->stopTouhId, CloudManager::kSendAccountRecoveryEmailReason));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(sent);
  EXPECT_EQ(TopTipText(), Tr("修改密码邮件已发送"));
  EXPECT_FALSE(HoldsAccountLock());

  // The operator's outbox holds the mail; its link sets a new password.
  const std::string outbox = Operator({"outbox", "list"});
  ASSERT_NE(outbox.find(kEmail), std::string::npos) << outbox;
  // The listing gives the mail's file path before "  to ", so cutting there leaves a path that can
  // be opened.
  std::ifstream mail(outbox.substr(0, outbox.find("  to ")));
  std::stringstream text;
  text << mail.rdbuf();
  const std::string body = text.str();
  const size_t at = body.find("token=");
  ASSERT_NE(at, std::string::npos) << body;
  // Skips the six characters of "token=" and stops at the line end: with at = 100 and the line end
  // at 140 it takes 34 characters from 106. With no line end the length is huge and substr stops
  // at the end of the text.
  const std::string token = body.substr(at + 6, body.find_first_of("\r\n", at) - at - 6);
  // The form is posted past the game's client, so the game does not learn that its session has
  // ended.
  httplib::Client page("127.0.0.1", service.backendPort());
  const auto reset = page.Post("/v1/reset-password",
                               httplib::Params{{"token", token}, {"password", "new-secret-7"}, {"repeat", "new-secret-7"}});
  ASSERT_TRUE(reset);
  ASSERT_EQ(reset->status, 200) << reset->body;

  // The old session is refused: the name change is logged, releases its
  // lock and changes nothing.
  GameDataManager::playerData.playerName = "ab";
  cloud->ChangeShowName(true);
  // The lock is held at once because the client still believes it is logged in and sends the name
  // directly; on the login path the lock would come later.
  EXPECT_TRUE(Holds(ui->stopTouhId, CloudManager::kChangeShowNameReason));
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(HoldsAccountLock());
  EXPECT_FALSE(cloud->IsClientLoggedIn());
  EXPECT_EQ(preferences.GetInt(CloudManager::kHasChangeNameKey), 0);
  EXPECT_NE(AccountFacts(kEmail).find("display name \n"), std::string::npos);

  // The next one logs in with the device key first; a two-character name gets "_".
  cloud->ChangeShowName(true);
  // Waits for the saved flag, the last step of login and rename, then settles whatever else the
  // login set off.
  ASSERT_TRUE(WaitFor([this] { return preferences.GetInt(CloudManager::kHasChangeNameKey) == 1; }));
  ASSERT_TRUE(Settle());
  EXPECT_NE(AccountFacts(kEmail).find("display name ab_\n"), std::string::npos);
  EXPECT_FALSE(HoldsAccountLock());

  bool signedIn = false;
  cloud->LoginWithEmail(kEmail, "new-secret-7", [&] { signedIn = true; }, {});
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(signedIn) << "the new password signs in";
}

TEST_F(CloudManagerTest, NamesOfThreeOrMoreCharactersAreSentUnchanged) {
  StartGame();
  ASSERT_TRUE(WaitForLogin());
  // Three characters is the boundary where no "_" is added; the Chinese name has three characters
  // but nine bytes in UTF-8.
  for (const char* name : {"abc", "跳跃者", "Player_4f0c"}) {
    SCOPED_TRACE(name);
    GameDataManager::playerData.playerName = name;
    cloud->ChangeShowName(false);
    EXPECT_FALSE(HoldsAccountLock()) << "no lock unless asked";
    ASSERT_TRUE(Settle());
    // The line break in the searched text makes the match exact, so "abc_" would not pass for
    // "abc".
    EXPECT_NE(AccountFacts(PlayerId()).find(std::string("display name ") + name + "\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace leapgrid::testing
