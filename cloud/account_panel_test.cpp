// The account panel in the real main scene, against the real backend and
// level server: what it shows, its sub-panels, inputs, tip chains, the
// reset-mail cool-down and the switch-account refusals.
#include "cloud/account_panel.h"

#include <gtest/gtest.h>

#include "cloud/account_flow_fixture.h"
#include "platform/backend/http_backend_client.h"
#include "data/device_key.h"
#include "data/game_data_manager.h"
#include "platform/services/clipboard.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace leapgrid::testing {
namespace {

using GDM = GameDataManager;

// Typing goes through the panel's own handles while clicks name object paths, so these tests hold
// only as long as the view's object names and the handles it fills in stay in step.
class AccountPanelTest : public AccountFlowTest {
 protected:
  std::string InfoText() const { return panel().playerDataText.Get()->text(); }
  // This is false for a button inside a hidden sub-panel too, so ask only while the default
  // buttons are up.
  bool Shown(const Handle<Button>& button) const { return button.Get()->gameObject().activeInHierarchy(); }
  // A fresh address for this test, so tests never share an account.
  static std::string NewAddress() {
    // The process id keeps test processes running side by side apart, and the counter separates
    // calls within one process: the first two calls in process 4242 give player4242_1 and
    // player4242_2.
    static int count = 0;
    return "player" + std::to_string(::getpid()) + "_" + std::to_string(++count) + "@example.org";
  }
  // Attaches `email` with `password` through the panel's attach sub-panel.
  void Attach(const std::string& email, const std::string& password) {
    // The method returns void because the ASSERT macros need it.
    ASSERT_TRUE(ClickPanel("AccountDefaultButtons/SetPasswordButton")) << driver.lastFailure();
    Type(panel().newEmailInput, email);
    Type(panel().newPasswordInput, password);
    Type(panel().newPasswordRepeatInput, password);
    ASSERT_TRUE(ClickPanel("SetPasswordPanel/SetPasswordConfirmButton")) << driver.lastFailure();
    ASSERT_TRUE(Yes());
    ASSERT_TRUE(AwaitTip("设置密码成功"));
    ASSERT_TRUE(CloseTip());
    // The success tip comes before the contact address request has ended. Without this wait the
    // caller's next click would meet the touch lock.
    ASSERT_TRUE(Await([this] { return !ui->IsStopTouch(); })) << "the contact address is stored";
  }
};

TEST(AccountPanelRules, NamesAreTwoToTenLettersDigitsUnderscoresOrIdeographs) {
  // An empty tip means the name is accepted. Length is counted in characters, not bytes: 名 is
  // three bytes in UTF-8 yet too short, while a_1_名字 has six characters and passes. Ten letters
  // pass and the eleventh turns the answer into the format tip, the same one as for a forbidden
  // character. The é shows that a letter outside the plain alphabet is refused even beside a valid
  // ideograph.
  const std::pair<const char*, const char*> cases[] = {
      {"", "用户名太短"},           {"a", "用户名太短"},          {"名", "用户名太短"},
      {"ab", ""},                   {"小明", ""},                 {"abcdefghij", ""},
      {"a_1_名字", ""},             {"abcdefghijk", "用户名格式错误"}, {"ab!", "用户名格式错误"},
      {"a.b", "用户名格式错误"},    {"a-b", "用户名格式错误"},    {"é文", "用户名格式错误"},
  };
  for (const auto& [name, tip] : cases) EXPECT_EQ(AccountPanel::NameTip(name), tip) << name;
}

TEST_F(AccountPanelTest, FirstVisitTipsChainOnceAndTheTipsButtonRepeatsThem) {
  StartLoggedIn();
  ASSERT_TRUE(Click(kAccountButton)) << driver.lastFailure();
  Frame();
  // Closing one tip must bring up the next at once, so the loop checks the order of the chain as
  // well as its texts. After the last close no tip may be left.
  for (const char* tip : AccountPanel::kLoginTips) {
    EXPECT_EQ(TopTipText(), GameTools::GetTranslation(tip));
    EXPECT_TRUE(GameTools::IsPause()) << tip;
    ASSERT_TRUE(CloseTip()) << tip;
  }
  EXPECT_EQ(TipCount(), 0);
  EXPECT_TRUE(GDM::guide.loginTip);

  // The flag set above suppresses the chain only when the panel opens; the button starts again
  // from the first tip regardless.
  ASSERT_TRUE(ClickPanel("TipsButton")) << driver.lastFailure();
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation(AccountPanel::kLoginTips[0]));
}

TEST_F(AccountPanelTest, ShowsTheAccountAndPausesAutomaticUploadsWhileOpen) {
  StartLoggedIn();
  OpenPanel();
  // The whole text is compared, line order included, because the copy button must put exactly this
  // string on the clipboard.
  const std::string expected = "玩家名称:" + GDM::playerData.playerName.value_or("") + "\n账号:" + cloud().accountId +
                               "\n未设置登录邮箱和密码\n云存档:--";
  EXPECT_EQ(InfoText(), expected);
  EXPECT_FALSE(cloud().accountId.empty());
  // The set and change buttons occupy the same row, so just one of them may be visible; without an
  // address it is the set button.
  EXPECT_TRUE(Shown(panel().setPasswordButton));
  EXPECT_FALSE(Shown(panel().changePasswordButton));
  EXPECT_TRUE(cloud().isStopAutoUpload);

  ASSERT_TRUE(ClickPanel("DefaultPanel/CopyButton"));
  EXPECT_EQ(Clipboard::GetText(), expected);

  ASSERT_TRUE(ClickPanel("CloseButton"));
  // The upload routine waits while this flag is set, so a close that left it on would keep
  // automatic uploads off.
  EXPECT_FALSE(cloud().isStopAutoUpload);
  EXPECT_TRUE(IsActive(ui->startPanelDefault));
}

TEST_F(AccountPanelTest, RenameChecksTheNameAndTheLevelServerTakesIt) {
  StartLoggedIn();
  OpenPanel();
  ASSERT_TRUE(ClickPanel("AccountDefaultButtons/ChangeNamePanelButton"));
  Type(panel().playerNameInput, "a b");
  EXPECT_EQ(panel().playerNameInput.Get()->text(), "ab") << "spaces vanish as they are typed";

  // The sub-panel has to stay open after a refusal, since the next name is typed without opening
  // it again.
  const std::pair<const char*, const char*> refused[] = {{"a", "用户名太短"}, {"abc!", "用户名格式错误"}};
  for (const auto& [name, tip] : refused) {
    Type(panel().playerNameInput, name);
    ASSERT_TRUE(ClickPanel("ChangeNamePanel/ChangeNameButton"));
    EXPECT_EQ(TopTipText(), GameTools::GetTranslation(tip)) << name;
    ASSERT_TRUE(CloseTip());
  }
  EXPECT_NE(GDM::playerData.playerName, "abc!");

  Type(panel().playerNameInput, "新名字_7");
  ASSERT_TRUE(ClickPanel("ChangeNamePanel/ChangeNameButton"));
  ASSERT_TRUE(AwaitTip("改名成功"));
  // The local name changes once the level server has accepted it. The backend's display name is a
  // separate request, which is why it is polled for further down instead of being expected as soon
  // as the tip shows.
  EXPECT_EQ(GDM::playerData.playerName, "新名字_7");
  EXPECT_NE(InfoText().find("新名字_7"), std::string::npos);
  EXPECT_TRUE(IsActive(panel().accountDefaultButtons)) << "back to the default sub-panel";
  EXPECT_FALSE(IsActive(panel().changeNamePanel));
  const std::string account = cloud().accountId;
  ASSERT_TRUE(Await([&] { return Operator({"account", "show", account}).find("display name 新名字_7") != std::string::npos; }))
      << "the backend took the display name";

  ASSERT_TRUE(CloseTip());
  // A held touch lock would swallow the click that starts the second rename.
  ASSERT_TRUE(Await([this] { return !ui->IsStopTouch(); }));
  // A level server that cannot be reached keeps the name.
  ::setenv(ServerRequest::kUrlEnvironment, "http://127.0.0.1:9", 1);
  ASSERT_TRUE(ClickPanel("AccountDefaultButtons/ChangeNamePanelButton"));
  Type(panel().playerNameInput, "别的名字");
  ASSERT_TRUE(ClickPanel("ChangeNamePanel/ChangeNameButton"));
  ASSERT_TRUE(AwaitTip("改名失败"));
  // The name from the first rename survives, which shows that the new one is not stored ahead of
  // the server's answer.
  EXPECT_EQ(GDM::playerData.playerName, "新名字_7");
}

TEST_F(AccountPanelTest, AttachChecksThePasswordTwiceAsksForTheAddressThenItSignsIn) {
  StartLoggedIn();
  OpenPanel();
  ASSERT_TRUE(ClickPanel("AccountDefaultButtons/SetPasswordButton"));
  const std::string email = NewAddress();
  Type(panel().newEmailInput, email);
  struct Case {
    const char* password;
    const char* repeat;
    const char* tip;
  };
  // Each case breaks one rule alone. The first pair matches, so only its five characters can be at
  // fault; the second pair is long enough, so only the difference between the entries can be.
  const Case cases[] = {{"12345", "12345", "密码太短"}, {"secret-1", "secret-2", AccountPanel::kPasswordRepeatTip}};
  for (const Case& c : cases) {
    Type(panel().newPasswordInput, c.password);
    Type(panel().newPasswordRepeatInput, c.repeat);
    ASSERT_TRUE(ClickPanel("SetPasswordPanel/SetPasswordConfirmButton"));
    EXPECT_EQ(TopTipText(), GameTools::GetTranslation(c.tip)) << c.password;
    ASSERT_TRUE(CloseTip());
  }

  // Both fields are typed anew because the last case left secret-2 in the repeat field.
  Type(panel().newPasswordInput, "secret-1");
  Type(panel().newPasswordRepeatInput, "secret-1");
  ASSERT_TRUE(ClickPanel("SetPasswordPanel/SetPasswordConfirmButton"));
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("请确认你的邮箱为") + ":\n" + email);
  EXPECT_EQ(TopTipText().find("secret-1"), std::string::npos) << "the password is never shown";
  ASSERT_TRUE(AnswerTip("No"));
  Frame();
  EXPECT_EQ(TipCount(), 0) << "no leaves it unattached";
  EXPECT_EQ(GDM::playerData.email.value_or(""), "");

  // Answering no keeps the sub-panel and its entries, so a second click confirms the same address
  // without retyping.
  ASSERT_TRUE(ClickPanel("SetPasswordPanel/SetPasswordConfirmButton"));
  ASSERT_TRUE(Yes());
  ASSERT_TRUE(AwaitTip("设置密码成功"));
  EXPECT_EQ(GDM::playerData.email, email);
  EXPECT_NE(InfoText().find("邮箱:" + email), std::string::npos);
  // The address now in the save swaps the two buttons that share the row.
  EXPECT_FALSE(Shown(panel().setPasswordButton));
  EXPECT_TRUE(Shown(panel().changePasswordButton));
  EXPECT_TRUE(IsActive(panel().accountDefaultButtons));
}

TEST_F(AccountPanelTest, AResetMailAMinuteWithTheSecondsLeftOnTheButton) {
  StartLoggedIn();
  OpenPanel();
  const std::string email = NewAddress();
  Attach(email, "secret-2");
  // Counts how often the address occurs in the outbox listing, resuming one character past each
  // hit. As the address is unique to this test, mails of other tests do not add to the number.
  const auto mails = [&] {
    const std::string list = Operator({"outbox", "list"});
    size_t count = 0;
    for (size_t at = list.find(email); at != std::string::npos; at = list.find(email, at + 1)) ++count;
    return count;
  };

  ASSERT_TRUE(ClickPanel("AccountDefaultButtons/ChangePasswordButton"));
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("确定需要修改当前账号的密码吗"));
  ASSERT_TRUE(Yes());
  ASSERT_TRUE(AwaitTip("修改密码邮件已发送"));
  ASSERT_TRUE(CloseTip());
  EXPECT_EQ(mails(), 1u);
  EXPECT_TRUE(IsActive(panel().changePasswordWait));
  EXPECT_FALSE(panel().changePasswordButton.Get()->interactable());
  EXPECT_EQ(panel().changePasswordWaitText.Get()->text(), "60");

  Seconds(20);
  // Of 60 seconds 20 have passed, leaving 40. The tolerance of one takes in the time that the
  // steps in between use up.
  EXPECT_NEAR(std::stoi(panel().changePasswordWaitText.Get()->text()), 40, 1) << "whole seconds left, rounded up";
  // Asked again within the minute (as the attach flow's reset offer does).
  panel().SendAccountRecoverEmail(email);
  ASSERT_TRUE(Yes());
  // The player gets the same success tip as for a real sending, so only the outbox can tell the
  // two apart.
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("修改密码邮件已发送"));
  ASSERT_TRUE(CloseTip());
  // A condition that is never true makes Await run its full length, which gives an unwanted mail
  // time to turn up. The result is ignored on purpose.
  Await([] { return false; }, 60);
  EXPECT_EQ(mails(), 1u) << "nothing sent within the cool-down";

  // With the 20 seconds above this makes 61, just past the cool-down of 60.
  Seconds(41);
  EXPECT_FALSE(IsActive(panel().changePasswordWait));
  EXPECT_TRUE(panel().changePasswordButton.Get()->interactable());
}

TEST_F(AccountPanelTest, AnAddressInUseLeadsToItsResetMailThroughThePanel) {
  StartLoggedIn();
  // Another device's account signs in with the address already.
  const std::string email = NewAddress();
  HttpBackendClient other(http, BackendUrl());
  bool ready = false;
  // The calls nest because attaching needs the account id that the login returns. A failure in
  // either step leaves ready false, so the Await below fails the test.
  other.LoginWithCustomId("taken-device-" + std::to_string(::getpid()), NewDeviceKey(), [&](const BackendLogin& login) {
    other.AddUsernamePassword(login.accountId, email, "secret-4", [&](const std::string&) { ready = true; },
                              [](const BackendError&) {});
  }, [](const BackendError&) {});
  ASSERT_TRUE(Await([&] { return ready; }));

  OpenPanel();
  ASSERT_TRUE(ClickPanel("AccountDefaultButtons/SetPasswordButton"));
  Type(panel().newEmailInput, email);
  Type(panel().newPasswordInput, "secret-5");
  Type(panel().newPasswordRepeatInput, "secret-5");
  ASSERT_TRUE(ClickPanel("SetPasswordPanel/SetPasswordConfirmButton"));
  ASSERT_TRUE(Yes());
  // Closing this tip raises the reset offer, and accepting the offer leads to the same
  // confirmation as the change-password button. The order of the three tips is therefore part of
  // what is checked.
  ASSERT_TRUE(AwaitTip("该账号已存在"));
  ASSERT_TRUE(CloseTip());
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("是否需要重置密码"));
  ASSERT_TRUE(Yes());
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("确定需要修改当前账号的密码吗")) << "the panel's confirmation";
  ASSERT_TRUE(Yes());
  ASSERT_TRUE(AwaitTip("修改密码邮件已发送"));
  EXPECT_NE(Operator({"outbox", "list"}).find(email), std::string::npos) << "the mail went to that address";
  EXPECT_EQ(GDM::playerData.email.value_or(""), "") << "this account stays without an address";
}

TEST_F(AccountPanelTest, SwitchingWarnsOnceAndRefusesTheAccountInUseBeforeUploading) {
  StartLoggedIn();
  // Writing the address straight into the save is enough, because the refusal compares the typed
  // address with the local one and needs no answer from the backend.
  GDM::playerData.email = "me@example.org";
  OpenPanel();
  ASSERT_TRUE(ClickPanel("AccountDefaultButtons/ReloginButton"));
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation(AccountPanel::kReloginTip));
  ASSERT_TRUE(CloseTip());
  EXPECT_TRUE(panel().isReloginTip);
  // Going back hides the sub-panel but keeps the panel object, and with it the flag that the
  // warning was shown.
  ASSERT_TRUE(ClickPanel("ReloginPanel/BackButton"));
  ASSERT_TRUE(ClickPanel("AccountDefaultButtons/ReloginButton"));
  EXPECT_EQ(TipCount(), 0) << "the warning shows once in the panel's life";

  Type(panel().emailInput, "me@example.org");
  Type(panel().passwordInput, "whatever");
  ASSERT_TRUE(ClickPanel("ReloginPanel/ReloginConfirmButton"));
  // The tip is read right after the click, without waiting, since the refusal must come before
  // anything is sent.
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation(AccountPanel::kSameAccountTip));
  Await([] { return false; }, 60);
  // A successful upload sets this time, so the minimum value proves that none took place.
  EXPECT_EQ(GDM::gameDateTime.lastUploadTime, DateTime::MinValue()) << "nothing uploaded";
}

TEST_F(AccountPanelTest, AFailedUploadStopsTheSwitchAndOneUploadServesTwoTries) {
  StartLoggedIn();
  OpenPanel();
  ASSERT_TRUE(ClickPanel("AccountDefaultButtons/ReloginButton"));
  ASSERT_TRUE(CloseTip());
  // No account has this address, so the sign-in is bound to be refused while the upload before it
  // can still succeed.
  Type(panel().emailInput, NewAddress());
  Type(panel().passwordInput, "wrong-password");

  // Signed out: the upload cannot run, so nothing else does.
  cloud().backend->ForgetLogin();
  ASSERT_TRUE(ClickPanel("ReloginPanel/ReloginConfirmButton"));
  // An upload without a login fails at once and starts a login itself. That is why the tip needs
  // no waiting here and why the client is logged in again shortly after.
  EXPECT_EQ(TopTipText(), GameTools::GetTranslation("切换失败请重试"));
  ASSERT_TRUE(CloseTip());
  ASSERT_TRUE(Await([this] { return cloud().IsClientLoggedIn(); })) << "a login attempt followed";

  ASSERT_TRUE(ClickPanel("ReloginPanel/ReloginConfirmButton"));
  ASSERT_TRUE(AwaitTip("邮箱或密码错误"));
  ASSERT_TRUE(CloseTip());
  // The flag outlives the refused sign-in, so a corrected password does not cost a second upload.
  EXPECT_TRUE(panel().hasUploadData);
  EXPECT_NE(GDM::gameDateTime.lastUploadTime, DateTime::MinValue());

  // Put back to the minimum as a marker: a second upload would move it.
  GDM::gameDateTime.lastUploadTime = DateTime::MinValue();
  ASSERT_TRUE(ClickPanel("ReloginPanel/ReloginConfirmButton"));
  ASSERT_TRUE(AwaitTip("邮箱或密码错误"));
  EXPECT_EQ(GDM::gameDateTime.lastUploadTime, DateTime::MinValue()) << "the second try uploads nothing";
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(AccountPanelTest, ASwitchWhoseCopyCannotBeReadEndsTheRunAndKeepsTheSave) {
  StartLoggedIn();
  // Another device's account with an address, whose "Last" names no copy.
  const std::string email = NewAddress();
  HttpBackendClient other(http, BackendUrl());
  bool ready = false;
  // The sign-in itself has to succeed so that the failure falls on reading the copy. The account
  // therefore gets a valid address and password, but a "Last" entry pointing at a slot that was
  // not written.
  other.LoginWithCustomId("other-device-" + std::to_string(::getpid()), NewDeviceKey(), [&](const BackendLogin& login) {
    other.AddUsernamePassword(login.accountId, email, "secret-3", [&](const std::string&) {
      other.UpdateUserData({{"Last", "1"}}, [&] { ready = true; }, [](const BackendError&) {});
    }, [](const BackendError&) {});
  }, [](const BackendError&) {});
  ASSERT_TRUE(Await([&] { return ready; }));

  // A recognisable amount, so that a replaced or reset save would show.
  GDM::playerData.coin = 44;
  OpenPanel();
  ASSERT_TRUE(ClickPanel("AccountDefaultButtons/ReloginButton"));
  ASSERT_TRUE(CloseTip());
  Type(panel().emailInput, email);
  Type(panel().passwordInput, "secret-3");
  ASSERT_TRUE(ClickPanel("ReloginPanel/ReloginConfirmButton"));
  ASSERT_TRUE(AwaitTip("账号切换失败请重新进入游戏"));
  // By now the client is signed in to the other account while the save is still this one's. The
  // run must not go on in that state, so the tip pauses the game and closing it asks to quit.
  EXPECT_TRUE(GameTools::IsPause());
  EXPECT_EQ(GDM::playerData.coin, 44) << "the local save stays";
  ASSERT_TRUE(CloseTip());
  EXPECT_TRUE(Application::quitRequested()) << "the next start logs in with this device again";
}

}  // namespace
}  // namespace leapgrid::testing
