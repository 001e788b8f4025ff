/*
 * Creates the panel's objects under the canvas and stores handles to them in the fields that
 * ScenePanel works with. The tutorial panel has to exist already, because the replay's back button
 * is looked up inside it; if it is not found, that handle stays empty. The panel is hidden last
 * and registered with the UiManager, which others use to show it.
 */
#include "play/scene_panel_view.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/scene_panel.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"
#include "ui/widgets/scale_animation.h"

namespace leapgrid {

namespace {

using namespace ui_build;

// The row sits under the square level picture (which spans y -540 to 540).
constexpr float kRowY = -690.0f;
constexpr float kRowStep = 220.0f;
constexpr Vector2 kButtonSize{160.0f, 160.0f};

// Slots 0 to 3 are centred around x = 0: subtracting 1.5 and multiplying by 220 gives -330, -110,
// 110 and 330, which leaves gaps of 60 between buttons 160 wide.
Button& RowButton(GameObject& panel, const std::string& name, const char* term, int slot) {
  Button& button = ImageButton(panel, name, kButtonSize, {(static_cast<float>(slot) - 1.5f) * kRowStep, kRowY});
  LocalizedLabel(button.gameObject(), "Label", term, {240.0f, 60.0f}, {0.0f, -115.0f}, kSmallFont);
  return button;
}

}  // namespace

ScenePanel& BuildScenePanel(GameObject& canvas, UiManager& ui) {
  GameObject& panelObject = Stretched(canvas, "ScenePanel");
  ScenePanel& panel = panelObject.AddComponent<ScenePanel>();
  panel.skipButton = &RowButton(panelObject, "SkipButton", "跳过关卡", 0);
  Button& replay = RowButton(panelObject, "TutorialButton", "通关演示", 1);
  panel.tutorialButton = &replay;
  panel.faveriteButton = &RowButton(panelObject, "FaveriteButton", "收藏", 2);
  panel.commentButton = &RowButton(panelObject, "CommentButton", "评论", 3);

  GameObject& lock = Child(replay.gameObject(), "UnlockRecordImage", {64.0f, 64.0f}, {56.0f, 56.0f});
  // The lock lies on top of the button, so it must let clicks through to it. As the button's child
  // it also disappears with it.
  Picture(lock, "UnlockRecordImage").SetRaycastTarget(false);
  panel.unlockRecordImage = lock.handle();
  // The hand points up at the replay button's lower right corner.
  GameObject& hint = Child(panelObject, "TutorialTip", {90.0f, 90.0f}, {-0.5f * kRowStep + 100.0f, kRowY - 80.0f});
  // Its centre is at x = -110 + 100 = -10 and y = -690 - 80 = -770, just right of the button's
  // edge at -30.
  Picture(hint, "TutorialTip").SetRaycastTarget(false);
  auto& pulse = hint.AddComponent<ScaleAnimation>();
  pulse.minScale = 0.9f;
  pulse.maxScale = 1.1f;
  panel.tutorialTip = hint.handle();

  Text& id = Label(panelObject, "RecordLevelId", {600.0f, 50.0f}, {0.0f, -900.0f}, kSmallFont);
  id.SetColor(kHintColor);
  panel.recordLevelId = &id;

  if (GameObject* tutorial = ui.tutorialPanel.Get()) {
    if (Transform* back = tutorial->transform().Find("TutorialBackButton")) {
      panel.tutorialBackButton = back->gameObject().GetComponent<Button>();
    }
  }
  Music(panelObject, "BgmLevel");
  panelObject.SetActive(false);
  ui.scenePanel = &panel;
  return panel;
}

}  // namespace leapgrid
