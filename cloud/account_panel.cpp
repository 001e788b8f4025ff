/*
 * Turns button clicks on the account panel into checked, asynchronous account requests and writes
 * their results back to the local player data. A typical action reads the input fields, rejects
 * bad input with a tip, calls ServerRequest or CloudManager, and changes GameDataManager only in
 * the success callback, before the panel text is rebuilt from it. Answers may arrive after the
 * panel is gone, so callbacks that touch it hold an object handle and look the panel up again.
 * Switching account is the longest chain: upload, sign in, download, then a tip that leads out of
 * the game, each step started by the success of the one before.
 */
#include "cloud/account_panel.h"

#include <cmath>
#include <utility>

#include "app/shared/game_tools.h"
#include "cloud/cloud_manager.h"
#include "data/game_data_manager.h"
#include "platform/base/utf8.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "server/server_request.h"
#include "ui/quit_tip.h"
#include "ui/translated_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

// An unset or dead handle is skipped, so callers can switch scene objects without checking each
// reference.
void SetActive(const ObjectHandle& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

// A missing input field reads as an empty string, which the callers then treat like input left
// blank.
std::string InputText(const Handle<InputField>& input) {
  const InputField* field = input.Get();
  return field ? field->text() : std::string();
}

UiManager* Ui() { return UiManager::Instance; }

// Without a UiManager nothing is shown and neither callback runs, so the action being confirmed
// does not happen.
void Ask(const std::string& text, UiManager::Callback onYes, UiManager::Callback onNo = {}) {
  if (UiManager* ui = Ui()) ui->ShowChoiceTips(text, {}, {}, false, std::move(onYes), std::move(onNo));
}

// Runs `action` on the panel behind `self` if it still exists when an answer comes.
template <class Action>
auto OnPanel(ObjectHandle self, Action action) {
  // The generic parameter list accepts and drops whatever arguments a caller passes, so one
  // wrapper fits click answers, tip callbacks and server replies alike. The handle is resolved at
  // call time; capturing a panel pointer instead could leave it dangling while a request is under
  // way.
  return [self, action](auto&&...) {
    if (GameObject* object = self.Get()) {
      if (auto* panel = object->GetComponent<AccountPanel>()) action(*panel);
    }
  };
}

// Only the label goes through translation; the value is appended as it is.
std::string Line(const char* label, const std::string& value) {
  return GameTools::GetTranslation(label) + ":" + value;
}

}  // namespace

// --- Texts and checks -----------------------------------------------------------

std::string AccountPanel::PlayerDataText(const std::string& accountId) {
  // Builds four lines from the local save plus the given account id. Without an address the third
  // line is a notice with no label, and an upload time still at DateTime::MinValue means no upload
  // is recorded and shows as "--".
  const PlayerData& player = GameDataManager::playerData;
  std::string text = Line("玩家名称", player.playerName.value_or("")) + "\n" + Line("账号", accountId) + "\n";
  const std::string email = player.email.value_or("");
  text += email.empty() ? GameTools::GetTranslation("未设置登录邮箱和密码") : Line("邮箱", email);
  const DateTime uploaded = GameDataManager::gameDateTime.lastUploadTime;
  text += "\n" + Line("云存档", uploaded == DateTime::MinValue() ? "--" : uploaded.ToString());
  return text;
}

std::string AccountPanel::NameTip(std::string_view name) {
  // Invalid UTF-8 counts as length 0 and so gets the too-short tip, before the legality check sees
  // it. Both limits are inclusive: lengths 2 and 10 go on to IsPlayerNameLegal, 1 is too short and
  // 11 gets the format tip.
  const size_t length = utf8::IsValid(name) ? utf8::Length(name) : 0;
  if (length < static_cast<size_t>(kMinNameLength)) return "用户名太短";
  if (length > static_cast<size_t>(kMaxNameLength) || !GameTools::IsPlayerNameLegal(name)) return "用户名格式错误";
  return {};
}

// --- Life ---------------------------------------------------------------------------

void AccountPanel::Start() {
  // The click handlers are bound here and not in OnEnable, which runs at each showing: repeated
  // binding would add another space filter to the name input every time.
  BindButtons();
  RefreshPanel();
  if (!GameDataManager::guide.loginTip) ShowLoginTips();
}

void AccountPanel::OnEnable() {
  ShowDefaultPanel();
  RefreshPanel();
  // Started anew at each showing, because the routine ends when the panel is hidden. Its first
  // pass runs the cool-down update before any wait, so a reopened panel shows the time left.
  StartCoroutine(ChangePasswordWaitRoutine());
  // Play may have changed the save since the last showing, so an upload made back then no longer
  // counts and the next account switch must send the save again.
  hasUploadData = false;
  if (CloudManager* cloud = CloudManager::Instance) cloud->isStopAutoUpload = true;
}

void AccountPanel::OnDisable() {
  // Undoes the pause set in OnEnable; without it automatic uploads would stay off after the panel
  // closes.
  if (CloudManager* cloud = CloudManager::Instance) cloud->isStopAutoUpload = false;
}

void AccountPanel::Show() { gameObject().SetActive(true); }

void AccountPanel::Hide() {
  gameObject().SetActive(false);
  // The start screen hid its buttons and the top bar for the panel.
  if (UiManager* ui = Ui()) {
    SetActive(ui->startPanelDefault, true);
    SetActive(ui->playerTopData, true);
  }
}

void AccountPanel::BindButtons() {
  BindClick(changeNameButton, *this, &AccountPanel::OnChangeNameClick);
  BindClick(copyButton, *this, &AccountPanel::OnCopyClick);
  BindClick(setPasswordButton, *this, &AccountPanel::ShowSetPasswordPanel);
  BindClick(reloginButton, *this, &AccountPanel::ShowReloginPanel);
  BindClick(changePasswordButton, *this, &AccountPanel::OnChangePasswordClick);
  BindClick(setPasswordConfirmButton, *this, &AccountPanel::OnSetPasswordConfirmClick);
  BindClick(reloginConfirmButton, *this, &AccountPanel::OnReloginConfirmClick);
  BindClick(tipsButton, *this, &AccountPanel::ShowLoginTips);
  BindClick(changeNamePanelButton, *this, &AccountPanel::ShowChangeNamePanel);
  BindClick(changeNameBackButton, *this, &AccountPanel::ShowDefaultPanel);
  BindClick(setPasswordBackButton, *this, &AccountPanel::ShowDefaultPanel);
  BindClick(reloginBackButton, *this, &AccountPanel::ShowDefaultPanel);
  BindClick(closeButton, *this, &AccountPanel::Hide);
  // A name never holds a space: it vanishes as it is typed.
  if (InputField* input = playerNameInput.Get()) {
    Handle<InputField> field = playerNameInput;
    // The filter works byte by byte, which is sound for UTF-8 because the byte of an ASCII space
    // never occurs inside a multi-byte character. "a b" becomes "ab". Should SetText raise this
    // event again, the second pass finds no space and returns at once, so the early return also
    // ends the recursion.
    input->onValueChanged.Add([field](const std::string& text) {
      if (text.find(' ') == std::string::npos) return;
      std::string without;
      for (char c : text) {
        if (c != ' ') without.push_back(c);
      }
      if (InputField* f = field.Get()) f->SetText(without);
    });
  }
}

// --- Sub-panels -------------------------------------------------------------------

void AccountPanel::ShowDefaultPanel() {
  // Resets every sub-panel, whichever was open, so it serves the back buttons, the successful
  // actions and OnEnable alike. The other Show methods hide only the default buttons and rely on
  // starting from this state.
  SetActive(defaultPanel, true);
  SetActive(accountDefaultButtons, true);
  SetActive(changeNamePanel, false);
  SetActive(setPasswordPanel, false);
  SetActive(reloginPanel, false);
}

void AccountPanel::ShowChangeNamePanel() {
  SetActive(accountDefaultButtons, false);
  SetActive(changeNamePanel, true);
}

void AccountPanel::ShowSetPasswordPanel() {
  SetActive(accountDefaultButtons, false);
  SetActive(setPasswordPanel, true);
}

void AccountPanel::ShowReloginPanel() {
  SetActive(accountDefaultButtons, false);
  SetActive(reloginPanel, true);
  if (isReloginTip) return;
  ObjectHandle self = gameObject().handle();
  // The flag is set from the tip's callback and not when the tip is requested, so a warning whose
  // callback never ran is shown again on the next press.
  ShowTranslatedTip(kReloginTip, OnPanel(self, [](AccountPanel& panel) { panel.isReloginTip = true; }));
}

void AccountPanel::RefreshPanel() {
  const CloudManager* cloud = CloudManager::Instance;
  if (Text* text = playerDataText.Get()) text->SetText(PlayerDataText(cloud ? cloud->accountId : std::string()));
  const bool hasEmail = !GameDataManager::playerData.email.value_or("").empty();
  // Exactly one of the two password buttons is active, depending on whether the local save holds
  // an address. Code that changes playerData.email has to call RefreshPanel afterwards to swap
  // them.
  if (Button* button = setPasswordButton.Get()) button->gameObject().SetActive(!hasEmail);
  if (Button* button = changePasswordButton.Get()) button->gameObject().SetActive(hasEmail);
}

// --- First-visit tips -------------------------------------------------------------

void AccountPanel::ShowLoginTips() { ShowLoginTip(0); }

void AccountPanel::ShowLoginTip(size_t index) {
  ObjectHandle self = gameObject().handle();
  // The index must be below kLoginTips.size(). With five tips, indexes 0 to 3 open the next one
  // and index 4 (4 + 1 == 5) is the last.
  const bool last = index + 1 == kLoginTips.size();
  ShowTranslatedTip(kLoginTips[index], OnPanel(self, [index, last](AccountPanel& panel) {
        if (!last) {
          panel.ShowLoginTip(index + 1);
          return;
        }
        // Recorded only after the last tip, so a player who leaves midway gets the tips from the
        // first one again when the panel next runs Start.
        GameDataManager::guide.loginTip = true;
        GameDataManager::SaveGuide();
      }),
      true);
}

// --- Actions ------------------------------------------------------------------------

void AccountPanel::OnChangeNameClick() {
  const std::string name = InputText(playerNameInput);
  if (const std::string tip = NameTip(name); !tip.empty()) {
    ShowTranslatedTip(tip);
    return;
  }
  ServerRequest* server = ServerRequest::Instance;
  if (!server) {
    ShowTranslatedTip("改名失败");
    return;
  }
  ObjectHandle self = gameObject().handle();
  ServerHandlers handlers;
  // The name is captured by value, so typing on while the request runs cannot change what is
  // stored. It enters the local save only once the server has answered with data; the other two
  // handlers leave the save alone.
  handlers.onData = OnPanel(self, [name](AccountPanel& panel) {
    ShowTranslatedTip("改名成功");
    GameDataManager::playerData.playerName = name;
    GameDataManager::SavePlayerData();
    panel.RefreshPanel();
    if (CloudManager* cloud = CloudManager::Instance) cloud->ChangeShowName(true);
    panel.ShowDefaultPanel();
  });
  handlers.onNoData = [](const std::string&) { ShowTranslatedTip("改名失败"); };
  handlers.onError = [](const std::string&) { ShowTranslatedTip("改名失败"); };
  server->ChangePlayerName(name, std::move(handlers), true);
}

void AccountPanel::OnCopyClick() {
  if (const Text* text = playerDataText.Get()) GameTools::CopyString(text->text());
}

void AccountPanel::OnSetPasswordConfirmClick() {
  const std::string email = InputText(newEmailInput);
  const std::string password = InputText(newPasswordInput);
  // Measured with utf8::Length and not in bytes. The length is checked before the repetition, so a
  // short password that also differs gets only the too-short tip.
  if (utf8::Length(password) < static_cast<size_t>(kMinPasswordLength)) {
    ShowTranslatedTip("密码太短");
    return;
  }
  if (InputText(newPasswordRepeatInput) != password) {
    ShowTranslatedTip(kPasswordRepeatTip);
    return;
  }
  ObjectHandle self = gameObject().handle();
  // Runs only after the player confirms the address with Yes. Address and password are copies
  // taken at the click, so what is sent is what was confirmed, and the cloud manager is looked up
  // again at that later moment.
  const auto attach = [self, email, password] {
    CloudManager* cloud = CloudManager::Instance;
    if (!cloud) return;
    cloud->AddPassword(email, password, OnPanel(self, [email](AccountPanel& panel) {
                         // The address is stored before RefreshPanel, which reads it to replace
                         // the set-password button with the change-password one.
                         GameDataManager::playerData.email = email;
                         GameDataManager::SavePlayerData();
                         panel.ShowDefaultPanel();
                         panel.RefreshPanel();
                       }),
                       {});
  };
  Ask(GameTools::GetTranslation("请确认你的邮箱为") + ":\n" + email, attach);
}

void AccountPanel::OnChangePasswordClick() { SendAccountRecoverEmail(GameDataManager::playerData.email.value_or("")); }

void AccountPanel::SendAccountRecoverEmail(const std::string& email) {
  if (email.empty()) return;
  ObjectHandle self = gameObject().handle();
  Ask(GameTools::GetTranslation("确定需要修改当前账号的密码吗"), OnPanel(self, [email, self](AccountPanel& panel) {
        // Tested after the Yes and not when the question opens, so time spent on the question
        // counts towards the cool-down. The limit is inclusive: with a mail at second 100 and
        // waitTime 60, second 160 is still refused and 160.5 sends.
        if (panel.Now() - panel.lastChangePasswordTime <= static_cast<float>(panel.waitTime)) {
          // Within the cool-down the player hears the mail went, and none is sent.
          ShowTranslatedTip("修改密码邮件已发送");
          panel.ShowDefaultPanel();
          panel.RefreshPanel();
          return;
        }
        CloudManager* cloud = CloudManager::Instance;
        if (!cloud) return;
        cloud->SendAccountRecoveryEmail(email, OnPanel(self, [](AccountPanel& sent) {
                                          // Set only when the request reports success, so a failed
                                          // one starts no cool-down. The direct update below shows
                                          // the wait at once instead of at the routine's next
                                          // pass, up to a second later.
                                          sent.lastChangePasswordTime = sent.Now();
                                          sent.ShowDefaultPanel();
                                          sent.RefreshPanel();
                                          sent.UpdateChangePasswordWait();
                                        }),
                                        {});
      }));
}

void AccountPanel::OnReloginConfirmClick() {
  const std::string email = InputText(emailInput);
  const std::string password = InputText(passwordInput);
  // An exact string comparison. While no address is set, an empty input also matches and ends here
  // with the same tip.
  if (email == GameDataManager::playerData.email.value_or("")) {
    if (UiManager* ui = Ui()) ui->ShowTips(GameTools::GetTranslation(kSameAccountTip));
    return;
  }
  // After one successful upload, a retry following a failed sign-in goes straight to the login. If
  // the upload fails, the switch does not begin and the player stays on the current account.
  if (hasUploadData) {
    SwitchAccount(email, password);
    return;
  }
  CloudManager* cloud = CloudManager::Instance;
  if (!cloud) return;
  // The save being left goes to its account's cloud first.
  ObjectHandle self = gameObject().handle();
  cloud->UpdateUserData(OnPanel(self,
                                [email, password](AccountPanel& panel) {
                                  panel.hasUploadData = true;
                                  panel.SwitchAccount(email, password);
                                }),
                        [] { ShowTranslatedTip("切换失败请重试"); }, true);
}

void AccountPanel::SwitchAccount(const std::string& email, const std::string& password) {
  CloudManager* cloud = CloudManager::Instance;
  if (!cloud) return;
  ObjectHandle self = gameObject().handle();
  // The download must wait for the login, since it fetches the save of the account now signed in.
  // A failed login changes nothing here, and the player can try again from the same sub-panel.
  cloud->LoginWithEmail(email, password, OnPanel(self, [email, self](AccountPanel&) {
                          CloudManager* signedIn = CloudManager::Instance;
                          if (!signedIn) return;
                          signedIn->GetLastGameData(
                              email, OnPanel(self, [](AccountPanel& panel) { panel.ShowSwitchResult(true); }),
                              OnPanel(self, [](AccountPanel& panel) { panel.ShowSwitchResult(false); }));
                        }),
                        {});
}

void AccountPanel::ShowSwitchResult(bool gotSave) {
  // By now the sign-in has already succeeded, so even a failed download leads to the quit tip
  // instead of back to the panel.
  if (!gotSave) {
    ShowQuitTip(GameTools::GetTranslation("账号切换失败请重新进入游戏"));
    return;
  }
  ShowDefaultPanel();
  RefreshPanel();
  // The quit tip follows from the first tip's callback, so the two appear one after the other.
  // That callback captures no panel and works even if the panel is gone.
  ShowTranslatedTip("账号切换成功", [] { ShowQuitTip(GameTools::GetTranslation("获取云存档成功请重新进入游戏")); }, true);
}

// --- Cool-down --------------------------------------------------------------------

float AccountPanel::Now() const { return time().realtimeSinceStartup(); }

void AccountPanel::UpdateChangePasswordWait() {
  // Rounded up, so the text never reads 0 while the button is blocked: a mail at 100 with waitTime
  // 60 leaves 29.6 at 130.4 and shows "30", and the last fraction shows "1". Once the wait is over
  // the mark is hidden and its text is left as it was.
  const float left = lastChangePasswordTime + static_cast<float>(waitTime) - Now();
  const bool waiting = left > 0.0f;
  SetActive(changePasswordWait, waiting);
  if (Button* button = changePasswordButton.Get()) button->SetInteractable(!waiting);
  if (Text* text = changePasswordWaitText.Get(); text && waiting) {
    text->SetText(std::to_string(static_cast<int32_t>(std::ceil(left))));
  }
}

Routine AccountPanel::ChangePasswordWaitRoutine() {
  // Stops by itself when the panel hides (its object is deactivated).
  while (true) {
    UpdateChangePasswordWait();
    // Waits in real time to match Now(), so the countdown does not depend on the game's time
    // scale.
    co_await WaitForSecondsRealtime{1.0f};
  }
}

}  // namespace leapgrid
