// CollectLevelPanel: the small dialog in which a player recommends levels for
// the collections; the text goes to the maker by mail.
//
// A blank text, or one already sent while the app runs, is not sent again but
// still thanks the player. The mail is sent at once through the build's mail
// settings (ApplicationData.emailData); a failed send shows nothing and keeps
// the dialog open.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Button;
class InputField;

class CollectLevelPanel : public Component {
 public:
  static constexpr const char* kSubject = "关卡推荐";
  static constexpr const char* kSentTip = "发送成功";

  Handle<Button> sendButton;
  Handle<Button> closeButton;
  Handle<InputField> inputField;
  // Texts sent while the app runs.
  static inline std::set<std::string> sendStr;

  // GameTools::SendEmail with the stored mail settings (ApplicationData.emailData).
  static void SendWithStoredSettings(const std::string& subject, const std::string& body);
  // Sends one mail (subject, body); throws smtp::MailError when it fails.
  std::function<void(const std::string& subject, const std::string& body)> sendMail = &SendWithStoredSettings;

  void OnSendButtonClick();

 protected:
  void Start() override;
};

}  // namespace leapgrid
