// AccountPanel: the player's name, backend account id, sign-in address and
// the time of the last cloud upload, with the player's account actions.
//
// Sub-panels: the default one (the information text and its buttons), rename,
// attach an e-mail address and password to the anonymous account, and switch
// to another account. Every successful action returns to the default one.
//
// While the panel shows, automatic cloud uploads are paused. Switching
// account uploads the local save first (once per opening of the panel), signs
// in with the other address, replaces the local save with that account's
// newest copy and ends the run behind its tips, so the next start loads the
// new save. Password-reset mails are sent at most once a minute; within the
// cool-down the button waits and says how long.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "ui/panel_ports.h"

namespace leapgrid {

class Button;
class InputField;
class Text;

class AccountPanel : public Component, public AccountPanelPort {
 public:
  // The first-visit tips (also the tips button), each opening the next.
  static constexpr std::array<const char*, 5> kLoginTips = {
      "设置账号密码可以开启云存档", "本地存档将定时上传", "如果你本地存档不幸遗失，可以通过登录你的账号来获取云存档",
      "如非必要，请勿切换账号", "请勿多设备同时登录一个账号"};
  // Shown the first time the switch-account button is pressed.
  static constexpr const char* kReloginTip = "请自行保存未上传的关卡";
  // Shown as it stands: the text has no translation entry.
  static constexpr const char* kSameAccountTip = "目标账号与当前帐号相同";
  static constexpr int32_t kMinNameLength = 2;
  static constexpr int32_t kMaxNameLength = 10;
  static constexpr int32_t kMinPasswordLength = 6;
  static constexpr const char* kPasswordRepeatTip = "两次输入的密码不一致";

  // --- Scene references ---------------------------------------------------------

  Handle<InputField> playerNameInput;
  Handle<InputField> newEmailInput;
  Handle<InputField> newPasswordInput;
  // The password again: a typo in the masked field is caught without
  // showing the password on screen.
  Handle<InputField> newPasswordRepeatInput;
  Handle<InputField> emailInput;
  Handle<InputField> passwordInput;
  // Confirms the new name in the rename sub-panel.
  Handle<Button> changeNameButton;
  Handle<Button> copyButton;
  // Opens the attach sub-panel; shown only while no address is set.
  Handle<Button> setPasswordButton;
  // Opens the switch sub-panel.
  Handle<Button> reloginButton;
  // Asks for a password-reset mail; shown only while an address is set.
  Handle<Button> changePasswordButton;
  Handle<Button> setPasswordConfirmButton;
  Handle<Button> reloginConfirmButton;
  Handle<Button> tipsButton;
  // Opens the rename sub-panel.
  Handle<Button> changeNamePanelButton;
  // Each back button returns to the default sub-panel; close hides the panel.
  Handle<Button> changeNameBackButton;
  Handle<Button> setPasswordBackButton;
  Handle<Button> reloginBackButton;
  Handle<Button> closeButton;
  Handle<Text> playerDataText;
  // The cool-down mark over the change-password button, with its seconds.
  ObjectHandle changePasswordWait;
  Handle<Text> changePasswordWaitText;
  ObjectHandle defaultPanel;
  ObjectHandle setPasswordPanel;
  ObjectHandle reloginPanel;
  ObjectHandle changeNamePanel;
  ObjectHandle accountDefaultButtons;

  // --- State ----------------------------------------------------------------------

  // The switch-account warning was shown during this panel's life.
  bool isReloginTip = false;
  // The local save was uploaded since the panel was last shown.
  bool hasUploadData = false;
  // Real seconds since app start of the last reset mail, and the cool-down.
  float lastChangePasswordTime = -60.0f;
  int32_t waitTime = 60;

  // --- AccountPanelPort -----------------------------------------------------------

  void Show() override;
  // Rebuilds the information text; shows the set-password button only while
  // no address is set and the change-password button only while one is.
  void RefreshPanel() override;
  // Asks (yes/no) and sends a password-reset mail to `email`, unless one was
  // sent within waitTime seconds. Nothing for an empty address.
  void SendAccountRecoverEmail(const std::string& email) override;

  void Hide();
  void ShowDefaultPanel();
  void ShowChangeNamePanel();
  void ShowSetPasswordPanel();
  void ShowReloginPanel();

  void OnChangeNameClick();
  void OnCopyClick();
  void OnSetPasswordConfirmClick();
  void OnReloginConfirmClick();
  void OnChangePasswordClick();
  // The first-visit tips from the first; closing the last sets Guide.loginTip.
  void ShowLoginTips();

  // "玩家名称:name\n账号:id", then the address line and the cloud-save line.
  static std::string PlayerDataText(const std::string& accountId);
  // The tip a new name gets, or empty when the name may be asked for.
  static std::string NameTip(std::string_view name);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BindButtons();
  void ShowLoginTip(size_t index);
  void SwitchAccount(const std::string& email, const std::string& password);
  void ShowSwitchResult(bool gotSave);
  void UpdateChangePasswordWait();
  Routine ChangePasswordWaitRoutine();
  float Now() const;
};

}  // namespace leapgrid
