// CollectLevelPanel: the small dialog in which a player recommends levels for
// the collections; the text goes to the maker by mail.
//
// A blank text, or one already sent while the app runs, is not sent again but
// still thanks the player. The mail goes out through the stored mail settings
// (ApplicationData.emailData) on a worker thread, so the frame loop never
// waits on the mail server; the dialog takes the outcome in its Update. While
// a mail is on its way the send button is off. A failed send shows nothing
// and keeps the dialog open.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Button;
class EmailSend;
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

  CollectLevelPanel();
  ~CollectLevelPanel() override;

  void OnSendButtonClick();
  // True while a mail is on its way.
  bool sending() const { return sending_ != nullptr; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Thank();

  std::unique_ptr<EmailSend> sending_;
};

}  // namespace leapgrid
