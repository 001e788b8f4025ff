// CloudManager: the game's one manager of the backend service, a scene
// component reached through CloudManager::Instance.
//
// Every installation is an anonymous backend account keyed by the player id,
// made at its first login and bound to the installation's device key
// (GameDataManager::deviceKey), since the player id itself is public. An
// e-mail address and password can be attached later; signing in with them on
// another device binds that device too and moves the save, player id
// included, so the device logs in to that account from then on.
//
// When first active it logs in with the player id and the device key and
// retries every 10 s of real time until one login succeeds (never again after
// that); a refusal, DeviceNotLinked among them, is only logged. Each custom-id
// login success fetches the title data (remote settings, news, version
// checks, tutorial videos: cloud_manager_title_data.cpp) and the player's
// messages (tips shown and console commands run once each:
// cloud_manager_messages.cpp). The sign-in flows of the account panel are in
// cloud_manager_account.cpp; each holds a touch-lock reason named after it
// and releases it on every outcome, and shows its failures as tips by error
// kind (login_error_tips.h).
//
// It is also play's and the UI shell's seam to the backend (BackendPort).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/console_port.h"
#include "cloud/publisher_data.h"
#include "platform/backend/backend_client.h"
#include "platform/core/routine.h"
#include "platform/core/single_instance.h"
#include "ui/backend_port.h"

namespace leapgrid {

class AccountPanelPort;
class PreferenceStore;

class CloudManager : public SingleInstance<CloudManager>, public BackendPort {
 public:
  using Callback = std::function<void()>;
  using ErrorCallback = std::function<void(const BackendError&)>;

  // Overrides the backend's address (tests, two local installations).
  static constexpr const char* kBackendUrlEnvironment = "LEAPGRID_BACKEND_URL";
  // Seconds of real time between login attempts until the first success.
  static constexpr float kAutoLoginSeconds = 10.0f;
  // Preference set to 1 once the backend took the display name.
  static constexpr const char* kHasChangeNameKey = "hasChangeName";
  // Touch-lock reasons.
  static constexpr const char* kLoginWithEmailReason = "LoginWithEmail";
  static constexpr const char* kAddPasswordReason = "AddPassword";
  static constexpr const char* kSendAccountRecoveryEmailReason = "SendAccountRecoveryEmail";
  static constexpr const char* kAddOrUpdateContactEmailReason = "AddOrUpdateContactEmail";
  static constexpr const char* kChangeShowNameReason = "ChangeShowName";

  // The backend's id of the logged-in account (shown on the account panel and
  // the user name of an attached password).
  std::string accountId;

  // The client; the scene's own HttpBackendClient (build setting address,
  // LEAPGRID_BACKEND_URL overrides) when none is set before the first use.
  BackendClient* backend = nullptr;
  // Where "hasChangeName" is kept; the shared store when none is set.
  PreferenceStore* preferences = nullptr;
  // Refreshed after logins; asked to confirm a reset mail. Null: the UI manager's.
  AccountPanelPort* accountPanel = nullptr;
  // The distribution channel whose title-data variants apply (the main scene
  // sets the build's); empty: only the plain keys.
  std::string channelName;
  // Runs the console commands of player messages; never null.
  ConsolePort* console = &NullConsole::Shared();
  // The app's version, compared with "NewVerson" and "MinVerson"; the build's when empty.
  std::string appVersion;
  // The title id named in recovery mails.
  std::string titleId;

  CloudManager();
  ~CloudManager() override;

  // True while the backend client holds a valid login.
  bool IsClientLoggedIn() const override;

  // --- Login and identity (cloud_manager.cpp, cloud_manager_account.cpp) ----

  // Custom-id logins; each does nothing while logged in.
  void FirstLogin() override;
  void Login();
  // Login, then onLoginIn after the success handling.
  void Login(Callback onLoginIn);
  // The repeating login attempt, first after 10 s.
  void AutoLogin();
  void StopAutoLogin();

  // Switches to the account that signs in with the address and password.
  void LoginWithEmail(const std::string& email, const std::string& password, Callback onSuccess,
                      ErrorCallback onError);
  // Lets the address and password sign in to this account.
  void AddPassword(const std::string& email, const std::string& password, Callback onSuccess, ErrorCallback onError);
  // Asks the service to mail a password-reset link.
  void SendAccountRecoveryEmail(const std::string& email, Callback onSuccess, ErrorCallback onError);
  void AddOrUpdateContactEmail(const std::string& email);
  // Sends playerName as the display name (a two-character name gets "_").
  void ChangeShowName(bool isStopTouch) override;
  // Logs a backend failure; shows nothing.
  static void OnServiceError(const BackendError& error);

  // --- Title data and messages (cloud_manager_title_data.cpp, _messages.cpp) --

  void GetTitleData();
  // Applies title data (channel variants, remote settings, news, version checks).
  void DoTitleData(const BackendData& titleData);
  // Shows the player's unread tips and runs their unrun commands, marking each done.
  void GetUserPublisherData();

  // --- Cloud save (cloud_save.cpp) ---------------------------------------------
  // The local save travels in the account's player data: three day slots and
  // "Last" naming the newest (cloud_save_package.h).

  static constexpr const char* kUpdateUserDataReason = "UpdateUserData";
  static constexpr const char* kGetLastGameDataReason = "GetLastGameData";

  // Uploads the current save into today's slot and names it "Last"; without
  // a login it starts one and fails. Holds the touch lock "UpdateUserData"
  // while in flight when isStopTouch. Success sets lastUploadTime.
  void UpdateUserData(Callback onSuccess, Callback onError, bool isStopTouch);
  // Replaces the local save with the copy "Last" names (an account switch);
  // an account without copies gives a fresh start tied to `email`. A copy
  // that is missing or unreadable is an error and changes nothing.
  void GetLastGameData(const std::string& email, Callback onSuccess, Callback onError);
  // Every frame outside a level, while not paused by isStopAutoUpload: an
  // upload once uploadDataTime seconds (read at its start) have passed since
  // the last attempt.
  Routine AutoUpdateUserData();

  // The console's "/GetServerGameData_": the cloud copy under `targetKey` replaces the save.
  void GetServerGameData(const std::string& targetKey, Callback onSuccess) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  BackendClient& Backend();
  AccountPanelPort& Panel() const;
  // Through the UI manager when there is one (logged otherwise).
  static void ShowTip(const std::string& tip, Callback onClosed = {}, bool isPauseGame = false,
                      const std::string& title = {});
  static void StopTouch(const char* reason);
  static void ResumeTouch(const char* reason);
  void CustomIdLogin(const char* logLine, bool isFirst, Callback onLoginIn);
  void OnLoginSuccess(const BackendLogin& login, bool isFirst);
  void UpdateDisplayName(const std::string& name, bool isStopTouch);
  // False when the rest of the title data must not be applied (a version that is no number).
  bool ApplyTitleDataKey(const std::string& key, const std::string& value);
  void MarkMessageDone(const std::string& key, PublisherData message);
  Routine AutoLoginRoutine();

  std::unique_ptr<BackendClient> ownBackend_;
  RoutineHandle autoLogin_;
};

}  // namespace leapgrid
