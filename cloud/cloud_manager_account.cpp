// CloudManager's sign-in flows: switching account by e-mail, attaching an
// address and password, the reset mail, the contact address and the display
// name. Each holds its touch-lock reason while in flight.
#include <memory>

#include "app/shared/game_tools.h"
#include "cloud/cloud_manager.h"
#include "cloud/login_error_tips.h"
#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/core/handle.h"
#include "platform/store/preferences.h"
#include "ui/panel_ports.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

// Sends each account request through Backend() and turns the answer into a tip or log line and,
// where the caller gave one, a handler call. A flow that takes a touch lock takes it before its
// request and releases it in both the success and the failure callback, so neither outcome leaves
// the screen blocked. Answers may come after the manager is gone, so callbacks hold a Handle and
// ask it again instead of using this. AddPassword goes on to AddOrUpdateContactEmail, and
// ChangeShowName reaches UpdateDisplayName directly or after a login. Call lets callers leave
// handlers empty.
template <class Handler, class... Args>
void Call(const Handler& handler, Args&&... args) {
  if (handler) handler(std::forward<Args>(args)...);
}

}  // namespace

// accountId changes only in the success callback, so a refused sign-in leaves the player on the
// current account.
void CloudManager::LoginWithEmail(const std::string& email, const std::string& password, Callback onSuccess,
                                  ErrorCallback onError) {
  StopTouch(kLoginWithEmailReason);
  Handle<CloudManager> self(this);
  // Binds this installation to the account, so that it logs in there by
  // player id once the account's save (and with it its player id) is here.
  Backend().LoginWithEmail(
      email, password, GameDataManager::deviceKey,
      [self, onSuccess](const BackendLogin& login) {
        log::Info("LoginWithEmail success: " + login.accountId);
        // Without a manager only the account id and the panel are skipped; onSuccess and the lock
        // release need no manager and still run.
        if (CloudManager* manager = self.Get()) {
          manager->accountId = login.accountId;
          manager->Panel().RefreshPanel();
        }
        Call(onSuccess);
        ResumeTouch(kLoginWithEmailReason);
      },
      [onError](const BackendError& error) {
        log::Error(std::string("LoginWithEmail: ") + BackendErrorKindName(error.kind) + " " + error.errorMessage);
        ShowTip(LoginWithEmailErrorTip(error));
        Call(onError, error);
        ResumeTouch(kLoginWithEmailReason);
      });
}

void CloudManager::AddPassword(const std::string& email, const std::string& password, Callback onSuccess,
                               ErrorCallback onError) {
  // This branch ends before the lock is taken, so there is nothing to release. The caller gets a
  // locally built error before the method returns, and the address and password are not kept: the
  // login started here has no follow-up, so the caller must ask again.
  if (!IsClientLoggedIn()) {
    BackendError offline;
    offline.kind = BackendErrorKind::NotAuthenticated;
    offline.code = static_cast<int>(offline.kind);
    offline.errorMessage = "Not logged in yet.";
    Call(onError, offline);
    ShowTip(GameTools::GetTranslation("正在连接服务器"));
    Login();
    return;
  }
  StopTouch(kAddPasswordReason);
  Handle<CloudManager> self(this);
  // The account's own id goes in as the user name; the player chooses only the address and
  // password.
  Backend().AddUsernamePassword(
      accountId, email, password,
      [self, email, onSuccess](const std::string& username) {
        Call(onSuccess);
        ShowTip(GameTools::GetTranslation("设置密码成功"));
        log::Info("Username: " + username);
        // The contact address takes its own lock inside this call, before the password's lock goes
        // on the next line, so touch stays blocked from one request to the other.
        if (CloudManager* manager = self.Get()) manager->AddOrUpdateContactEmail(email);
        ResumeTouch(kAddPasswordReason);
      },
      [self, email, onError](const BackendError& error) {
        Call(onError, error);
        log::Error(std::string("AddPassword: ") + BackendErrorKindName(error.kind));
        if (error.kind == BackendErrorKind::EmailAddressNotAvailable) {
          // The address is another account's: offer that account's reset mail.
          ShowTip(AddPasswordErrorTip(error), [self, email] {
            // This runs when the player closes the tip, which can be long after the answer, so
            // both objects are looked up afresh.
            UiManager* ui = UiManager::Instance;
            CloudManager* manager = self.Get();
            if (!ui || !manager) return;
            ui->ShowChoiceTips(
                GameTools::GetTranslation("是否需要重置密码"), {}, {}, false,
                [self, email] {
                  // The first handler is the "Yes" answer. It goes to the panel's
                  // SendAccountRecoverEmail, not to this class's own SendAccountRecoveryEmail.
                  if (CloudManager* m = self.Get()) m->Panel().SendAccountRecoverEmail(email);
                },
                [self] {
                  if (CloudManager* m = self.Get()) m->Panel().RefreshPanel();
                });
          });
        } else {
          ShowTip(AddPasswordErrorTip(error));
        }
        ResumeTouch(kAddPasswordReason);
      });
}

// Asks for no login first: the address and titleId are all the request carries.
void CloudManager::SendAccountRecoveryEmail(const std::string& email, Callback onSuccess, ErrorCallback onError) {
  StopTouch(kSendAccountRecoveryEmailReason);
  Backend().SendAccountRecoveryEmail(
      email, titleId,
      [onSuccess] {
        ShowTip(GameTools::GetTranslation("修改密码邮件已发送"));
        Call(onSuccess);
        ResumeTouch(kSendAccountRecoveryEmailReason);
      },
      [onError](const BackendError& error) {
        ResumeTouch(kSendAccountRecoveryEmailReason);
        ShowTip(SendAccountRecoveryEmailErrorTip(error));
        Call(onError, error);
      });
}

void CloudManager::AddOrUpdateContactEmail(const std::string& email) {
  if (email.empty()) {
    ShowTip(GameTools::GetTranslation("邮箱为空"));
    return;
  }
  // The address is dropped here, not queued; after the login the caller has to pass it again.
  if (!IsClientLoggedIn()) {
    Login();
    return;
  }
  StopTouch(kAddOrUpdateContactEmailReason);
  Backend().AddOrUpdateContactEmail(
      email,
      [] {
        log::Info("AddOrUpdateContactEmail success");
        ResumeTouch(kAddOrUpdateContactEmailReason);
      },
      [](const BackendError& error) {
        ResumeTouch(kAddOrUpdateContactEmailReason);
        OnServiceError(error);
      });
}

void CloudManager::ChangeShowName(bool isStopTouch) {
  std::string name = GameDataManager::playerData.playerName.value_or("");
  // The backend takes names of three characters or more.
  if (utf8::Length(name) == 2) name += "_";
  if (IsClientLoggedIn()) {
    UpdateDisplayName(name, isStopTouch);
    return;
  }
  Handle<CloudManager> self(this);
  // The name is copied now, so an edit made during the login is not sent. The touch lock is not
  // held during the login either, since UpdateDisplayName takes it.
  Login([self, name, isStopTouch] {
    if (CloudManager* manager = self.Get()) manager->UpdateDisplayName(name, isStopTouch);
  });
}

void CloudManager::UpdateDisplayName(const std::string& name, bool isStopTouch) {
  if (isStopTouch) StopTouch(kChangeShowNameReason);
  Handle<CloudManager> self(this);
  Backend().UpdateUserTitleDisplayName(
      name,
      [self, isStopTouch](const std::string& displayName) {
        log::Info("ChangeShowName: " + displayName);
        if (CloudManager* manager = self.Get()) {
          // An injected store wins over the shared one, and the flag is written only once the
          // backend has accepted the name.
          PreferenceStore& store = manager->preferences ? *manager->preferences : PreferenceStore::Shared();
          store.SetInt(kHasChangeNameKey, 1);
        }
        if (isStopTouch) ResumeTouch(kChangeShowNameReason);
      },
      [isStopTouch](const BackendError& error) {
        if (isStopTouch) ResumeTouch(kChangeShowNameReason);
        OnServiceError(error);
      });
}

}  // namespace leapgrid
