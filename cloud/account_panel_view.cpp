/*
 * Builds the account panel's object tree in code and hands its parts to the AccountPanel
 * component, which supplies the behaviour. The information text stays in the upper half of the
 * box, while the default buttons and three sub-panels overlap in the lower half, so one of these
 * four groups is meant to be visible at a time. The object names form the paths by which the tests
 * find the buttons, so renaming one breaks those lookups. The finished panel is hidden and
 * registered with the UI manager.
 */
#include "cloud/account_panel_view.h"

#include "cloud/account_panel.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/text_input.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

using namespace ui_build;

// Positions count from the centre of the box, so its content has to stay within 750 above and
// below.
constexpr Vector2 kBoxSize{960.0f, 1500.0f};
constexpr Vector2 kWideButton{620.0f, 130.0f};
constexpr Vector2 kInputSize{760.0f, 120.0f};
// The sub-panels share the lower half of the box, under the information text.
constexpr float kFirstRowY = 0.0f;
// Buttons are 130 high, which leaves a gap of 35 between rows.
constexpr float kRowStep = 165.0f;

// Rows run downwards from the centre: Row(0) is 0 and Row(4) is -660. A button on row 4 ends at
// -725, still inside the box, whereas Row(5) at -825 would fall outside.
float Row(int index) { return kFirstRowY - kRowStep * static_cast<float>(index); }

// A sub-panel filling the box with its back button on the last row.
GameObject& SubPanel(GameObject& box, const char* name, Handle<Button>& back, int backRow) {
  // The panel starts hidden because the default buttons use the same area. The back button is
  // returned through the reference, and backRow must be the row after the caller's last control or
  // the two overlap.
  GameObject& panel = Stretched(box, name);
  back = &TextButton(panel, "BackButton", "返回", kWideButton, {0.0f, Row(backRow)});
  panel.SetActive(false);
  return panel;
}

// The content type is set after creation, since the shared text input builder takes no such
// argument; password fields depend on it.
InputField& Input(GameObject& parent, const char* name, int row, const char* placeholder, InputField::ContentType type) {
  InputField& input = TextInput(parent, name, kInputSize, {0.0f, Row(row)}, placeholder);
  input.SetContentType(type);
  return input;
}

}  // namespace

AccountPanel& BuildAccountPanel(GameObject& canvas, UiManager& ui) {
  GameObject& root = Stretched(canvas, "AccountPanel");
  GameObject& box = ModalBox(root, kBoxSize);
  AccountPanel& panel = root.AddComponent<AccountPanel>();
  LocalizedLabel(box, "Title", "账号", {560.0f, 110.0f}, {0.0f, 670.0f}, kTitleFont);
  panel.closeButton = &CornerCloseButton(box);
  panel.tipsButton = &ImageButton(box, "TipsButton", {100.0f, 100.0f}, {-400.0f, 670.0f}, "GuideTip");

  GameObject& info = Stretched(box, "DefaultPanel");
  panel.defaultPanel = info.handle();
  Text& text = Label(info, "PlayerDataText", {820.0f, 420.0f}, {-30.0f, 330.0f});
  text.alignment = TextAnchor::MiddleLeft;
  panel.playerDataText = &text;
  panel.copyButton = &ImageButton(info, "CopyButton", {110.0f, 110.0f}, {400.0f, 330.0f}, "Copy");

  GameObject& buttons = Stretched(box, "AccountDefaultButtons");
  panel.accountDefaultButtons = buttons.handle();
  panel.changeNamePanelButton = &TextButton(buttons, "ChangeNamePanelButton", "修改名称", kWideButton, {0.0f, Row(0)});
  panel.setPasswordButton = &TextButton(buttons, "SetPasswordButton", "设置密码", kWideButton, {0.0f, Row(1)});
  // Shares row 1 with the set-password button. Both are created active, so the panel has to hide
  // one of them according to whether the account has an address.
  panel.changePasswordButton = &TextButton(buttons, "ChangePasswordButton", "修改密码", kWideButton, {0.0f, Row(1)});
  GameObject& wait = Child(buttons, "ChangePasswordWait", {130.0f, 130.0f}, {400.0f, Row(1)});
  // The lock is only a picture and must not catch clicks.
  Picture(wait, "Lock").SetRaycastTarget(false);
  panel.changePasswordWait = wait.handle();
  panel.changePasswordWaitText = &Label(wait, "ChangePasswordWaitText", {130.0f, 60.0f}, {0.0f, -80.0f}, kSmallFont);
  wait.SetActive(false);
  panel.reloginButton = &TextButton(buttons, "ReloginButton", "切换账号", kWideButton, {0.0f, Row(2)});

  GameObject& rename = SubPanel(box, "ChangeNamePanel", panel.changeNameBackButton, 2);
  panel.changeNamePanel = rename.handle();
  panel.playerNameInput = &Input(rename, "PlayerNameInput", 0, "请输入新名称", InputField::ContentType::Standard);
  panel.changeNameButton = &TextButton(rename, "ChangeNameButton", "确定", kWideButton, {0.0f, Row(1)});

  GameObject& attach = SubPanel(box, "SetPasswordPanel", panel.setPasswordBackButton, 4);
  panel.setPasswordPanel = attach.handle();
  panel.newEmailInput = &Input(attach, "NewEmailInput", 0, "请输入邮箱", InputField::ContentType::EmailAddress);
  panel.newPasswordInput = &Input(attach, "NewPasswordInput", 1, "请输入密码", InputField::ContentType::Password);
  panel.newPasswordRepeatInput =
      &Input(attach, "NewPasswordRepeatInput", 2, "请再次输入密码", InputField::ContentType::Password);
  panel.setPasswordConfirmButton = &TextButton(attach, "SetPasswordConfirmButton", "确定", kWideButton, {0.0f, Row(3)});

  GameObject& relogin = SubPanel(box, "ReloginPanel", panel.reloginBackButton, 3);
  panel.reloginPanel = relogin.handle();
  panel.emailInput = &Input(relogin, "EmailInput", 0, "请输入邮箱", InputField::ContentType::EmailAddress);
  panel.passwordInput = &Input(relogin, "PasswordInput", 1, "请输入密码", InputField::ContentType::Password);
  panel.reloginConfirmButton = &TextButton(relogin, "ReloginConfirmButton", "切换账号", kWideButton, {0.0f, Row(2)});

  // Hidden last, once the handles are filled in.
  root.SetActive(false);
  // The cloud manager reaches the panel through this pointer when it has none of its own.
  ui.accountPanel = &panel;
  return panel;
}

}  // namespace leapgrid
