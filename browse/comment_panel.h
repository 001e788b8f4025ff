// CommentPanel: the comment thread of one server level, and posting to it.
//
// Shows the thread of `levelId` as one text with a count, in a view that
// scrolls (wheel, drag, and the arrow and page keys), and keeps the last
// answer per level while the panel exists, so reopening a thread asks the
// server only after the reload button or a post. Opened from the level
// browser (which points it at the selected level while it is open) and from
// inside a level (the level in play). The game is paused under "Comment"
// while it is open and the top bar is hidden.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "level/server_records.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "ui/panel_ports.h"

namespace leapgrid {

class Button;
class InputField;
class ScrollRect;
class Text;

class CommentPanel : public Component, public CommentPanelPort {
 public:
  static constexpr const char* kPauseReason = "Comment";
  static constexpr const char* kListTerm = "评论列表";
  static constexpr const char* kPostFailedTip = "评论失败，请重试";

  Handle<Text> commentsText;
  // The view commentsText scrolls in; drawing a thread sizes the text to it.
  Handle<ScrollRect> commentsScroll;
  Handle<Text> commentsCount;
  Handle<InputField> commentInput;
  Handle<Button> addCommentButton;
  Handle<Button> refreshButton;
  Handle<Button> closeButton;
  // The level whose thread is shown (decimal id); cleared when hidden.
  std::string levelId;
  // Level id -> last answer: a list, or none when the server had none.
  std::map<std::string, std::optional<std::vector<CommentItem>>> tempCommentsDic;

  // CommentPanelPort: points the panel at `levelId` (empty: the level in
  // play) and shows it.
  void Show(const std::string& levelId) override;
  void Hide();
  void Follow(const std::string& levelId) override;

  // Shows the thread of levelId, from the cache unless isRefresh. Does
  // nothing unless the panel is shown and levelId is set.
  void GetComments(bool isRefresh);
  void SetComments(const std::optional<std::vector<CommentItem>>& comments);
  void Clear() { SetComments(std::nullopt); }
  void OnSetCommentButtonClick();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // A window that changed size draws the thread at another pixel size, so
  // its lines break elsewhere: the label is sized again.
  void LateUpdate() override;

 private:
  void SetCountText(size_t count);
  // The thread label as tall as its text (at least the view), back at the top.
  void FitThread(Text& label);
  // The thread label as tall as its text at its pixel size now.
  void SizeThread(Text& label);

  // The label's pixel scale when it was last sized.
  float threadPixelScale_ = 0.0f;
};

}  // namespace leapgrid
