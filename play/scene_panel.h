// ScenePanel: the row of buttons over a running level.
//
// Skip the level (built-in levels, after a rewarded ad), watch the level's
// replay (free for the first protectRecordLevelCount built-in levels and for
// replays unlocked by an ad once, otherwise after an ad), add the level to a
// favourite list, open its comments, and leave a replay. Game control shows
// it and calls RefreshPanel at every start.
//
// Replay keys: a server level uses its numeric id, a built-in level its
// negated index (0, -1, -2 ...), so the two never collide; unlocked keys are
// kept in the save store's unlockRecordIds.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "ui/panel_ports.h"

namespace leapgrid {

class Button;
class Text;

class ScenePanel : public Component, public ScenePanelPort {
 public:
  static constexpr const char* kSkipAd = "SkipLevel";
  static constexpr const char* kTutorialAd = "Tutorial";

  Handle<Button> skipButton;
  Handle<Button> tutorialButton;
  Handle<Button> tutorialBackButton;
  Handle<Button> faveriteButton;
  Handle<Button> commentButton;
  // The lock on the replay button.
  ObjectHandle unlockRecordImage;
  // The hint pointing at the replay button, until the player used it once.
  ObjectHandle tutorialTip;
  Handle<Text> recordLevelId;
  // The replay of this level may be watched without an ad.
  bool isUnlockRecord = false;
  // The level's replay key.
  int32_t levelId = 0;

  void Show() override;
  void Hide() override;
  // Recomputes which buttons the level just built offers.
  void RefreshPanel() override;

  void OnSkipButtonClick();
  void OnTutorialButtonClick();
  void OnFaveriteButtonClick();
  void OnCommentButtonClick();

 protected:
  void Start() override;
  void OnEnable() override;
};

}  // namespace leapgrid
