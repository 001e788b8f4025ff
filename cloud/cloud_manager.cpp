/*
 * Logs the installation in to the backend and keeps trying until it succeeds. Start makes one
 * attempt at once, then starts the retry routine and the automatic upload routine. The attempts
 * meet in CustomIdLogin, which checks the player id and device key before sending; a success
 * passes through OnLoginSuccess, which fetches title data and messages, stops the retries and
 * refreshes the panel. The client is created at its first use, so a client assigned beforehand
 * takes its place. Tips and touch locks go through the UI manager when one exists.
 */
#include "cloud/cloud_manager.h"

#include <cstdlib>

#include "app/shared/game_tools.h"
#include "build_settings.h"
#include "data/device_key.h"
#include "data/game_data_manager.h"
#include "platform/backend/http_backend_client.h"
#include "platform/backend/unreachable_backend_client.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/net/http_client.h"
#include "ui/panel_ports.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

// An empty text counts as blank too, as the search then finds nothing.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

CloudManager::CloudManager() : titleId(build::kBackendTitleId) {}

CloudManager::~CloudManager() = default;

void CloudManager::Awake() {
  SingleInstance<CloudManager>::Awake();
  // The JSON mapper needs no registration of engine types here: records
  // declare their own fields (data/record_json.h).
}

void CloudManager::Start() {
  const std::string playerId = GameDataManager::playerData.playerId.value_or("");
  // Without an id neither the login nor the upload routine starts, so this run stays offline.
  if (playerId.empty()) {
    // An unreadable save already shows its own tip, whose close ends the run.
    if (!GameDataManager::lastLoadError) ShowTip(GameTools::GetTranslation("存档错误"));
    log::Error("CloudManager: no player id; no login this run");
    return;
  }
  FirstLogin();
  // The first attempt of this routine comes 10 seconds later, so it does not double the one just
  // made.
  AutoLogin();
  StartCoroutine(AutoUpdateUserData());
}

BackendClient& CloudManager::Backend() {
  if (!backend) {
    const char* overridden = std::getenv(kBackendUrlEnvironment);
    if (HttpClient* http = HttpClient::Of(engine())) {
      // A variable that is set but empty counts as not set, and the build's address is used.
      ownBackend_ = std::make_unique<HttpBackendClient>(*http, overridden && *overridden ? overridden : build::kBackendUrl);
    } else {
      ownBackend_ = std::make_unique<UnreachableBackendClient>();
    }
    backend = ownBackend_.get();
  }
  return *backend;
}

AccountPanelPort& CloudManager::Panel() const {
  if (accountPanel) return *accountPanel;
  if (UiManager* ui = UiManager::Instance) return *ui->accountPanel;
  return NullAccountPanel::Shared();
}

// Reads the pointer directly, so asking does not create a client; before the first use the answer
// is simply false.
bool CloudManager::IsClientLoggedIn() const { return backend && backend->IsClientLoggedIn(); }

void CloudManager::FirstLogin() { CustomIdLogin(nullptr, true, {}); }

void CloudManager::Login() { CustomIdLogin("登录", false, {}); }

void CloudManager::Login(Callback onLoginIn) { CustomIdLogin("登录", false, std::move(onLoginIn)); }

void CloudManager::CustomIdLogin(const char* logLine, bool isFirst, Callback onLoginIn) {
  // This lets the retry routine and other callers ask for a login at any time without sending a
  // needless one. Their callback does not run in that case.
  if (IsClientLoggedIn()) return;
  const std::string playerId = GameDataManager::playerData.playerId.value_or("");
  if (IsBlank(playerId)) {
    log::Error("Login: the player id is empty; not sent");
    return;
  }
  const std::string& deviceKey = GameDataManager::deviceKey;
  if (!IsDeviceKey(deviceKey)) {
    log::Error("Login: this installation has no device key; not sent");
    return;
  }
  if (logLine) log::Info(logLine);
  // The answer may arrive after this component is gone. The handle then yields null and the answer
  // is dropped, where a captured pointer would dangle.
  Handle<CloudManager> self(this);
  // A refusal (DeviceNotLinked: the player id belongs to an account this
  // installation is not bound to) is only logged, and retried like any failure.
  Backend().LoginWithCustomId(
      playerId, deviceKey,
      [self, isFirst, onLoginIn = std::move(onLoginIn)](const BackendLogin& login) {
        CloudManager* manager = self.Get();
        if (!manager) return;
        manager->OnLoginSuccess(login, isFirst);
        // Runs after the success handling, so the callback can already use accountId.
        if (onLoginIn) onLoginIn();
      },
      OnServiceError);
}

void CloudManager::OnLoginSuccess(const BackendLogin& login, bool isFirst) {
  log::Info(std::string(isFirst ? "OnFirstLoginSuccess" : "OnLoginSuccess") + ": " + login.accountId);
  GetTitleData();
  GetUserPublisherData();
  accountId = login.accountId;
  // Ends the endless retry loop, which has no exit of its own.
  StopAutoLogin();
  Panel().RefreshPanel();
}

void CloudManager::AutoLogin() {
  // Stopping the old routine first keeps a repeated call from leaving two loops running.
  StopAutoLogin();
  autoLogin_ = StartCoroutine(AutoLoginRoutine());
}

void CloudManager::StopAutoLogin() {
  StopCoroutine(autoLogin_);
  autoLogin_ = {};
}

Routine CloudManager::AutoLoginRoutine() {
  for (;;) {
    // Waits in real time, so a paused game still retries.
    co_await WaitForSecondsRealtime(kAutoLoginSeconds);
    Login();
  }
}

void CloudManager::OnServiceError(const BackendError& error) {
  log::Error(std::string(BackendErrorKindName(error.kind)) + ": " + error.GenerateErrorReport());
}

void CloudManager::ShowTip(const std::string& tip, Callback onClosed, bool isPauseGame, const std::string& title) {
  if (UiManager* ui = UiManager::Instance) {
    ui->ShowTips(tip, title, std::move(onClosed), isPauseGame);
  } else {
    log::Info("Tip (no UI manager): " + tip);
  }
}

void CloudManager::StopTouch(const char* reason) {
  if (UiManager* ui = UiManager::Instance) ui->StopTouch(reason);
}

void CloudManager::ResumeTouch(const char* reason) {
  if (UiManager* ui = UiManager::Instance) ui->ResumeTouch(reason);
}


}  // namespace leapgrid
