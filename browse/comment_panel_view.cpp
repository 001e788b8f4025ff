/*
 * Creates the comment panel's widgets under the canvas and hands them to the CommentPanel
 * component on the root, which is switched off before it is returned. The component is added
 * before its widgets exist, so its handles are filled in one by one as they are built. The thread
 * text is the content of a ScrollRect on a masked frame, so text beyond the frame is clipped and
 * reached by scrolling.
 */
#include "browse/comment_panel_view.h"

#include "browse/comment_panel.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui/text_input.h"
#include "ui/ui_builder.h"

namespace leapgrid {

namespace {
constexpr Vector2 kBoxSize{960.0f, 1500.0f};
constexpr Vector2 kThreadSize{860.0f, 1050.0f};
constexpr float kThreadCentreY = 40.0f;
}  // namespace

CommentPanel& BuildCommentPanel(GameObject& canvas) {
  using namespace ui_build;
  GameObject& root = Stretched(canvas, "CommentPanel");
  GameObject& box = ModalBox(root, kBoxSize);
  CommentPanel& panel = root.AddComponent<CommentPanel>();
  panel.commentsCount = &Label(box, "CommentsCount", {700.0f, 100.0f}, {-60.0f, 660.0f}, kTitleFont);
  panel.closeButton = &CornerCloseButton(box, 120.0f);
  panel.refreshButton = &ImageButton(box, "RefreshButton", {120.0f, 120.0f}, {260.0f, 660.0f}, "Refresh");
  // The thread scrolls inside its frame; both hang from the frame's top edge.
  GameObject& view = Child(box, "CommentsView", kThreadSize, {0.0f, kThreadCentreY + kThreadSize.y / 2.0f});
  // With the pivot on the top edge, the y passed above, 40 + 1050 / 2 = 565, places that edge, so
  // the frame runs from 565 down to -485.
  view.GetComponent<RectTransform>()->SetPivot({0.5f, 1.0f});
  view.AddComponent<RectMask2D>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  Text& thread = Label(view, "CommentsText", kThreadSize, {}, kBodyFont);
  thread.alignment = TextAnchor::UpperLeft;
  // The thread itself takes the wheel, drags and presses for the view.
  thread.SetRaycastTarget(true);
  RectTransform& threadRect = *thread.gameObject().GetComponent<RectTransform>();
  // Anchor, pivot and zero offset pin the text's top to the frame's top, so a longer thread
  // extends downward.
  threadRect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  threadRect.SetPivot({0.5f, 1.0f});
  threadRect.SetAnchoredPosition({});
  scroll.SetContent(&threadRect);
  panel.commentsText = &thread;
  panel.commentsScroll = &scroll;
  panel.commentInput = &TextInput(box, "CommentInput", {620.0f, 120.0f}, {-140.0f, -620.0f}, "请输入评论");
  panel.addCommentButton = &TextButton(box, "AddCommentButton", "发送", {240.0f, 120.0f}, {320.0f, -620.0f});
  root.SetActive(false);
  return panel;
}

}  // namespace leapgrid
