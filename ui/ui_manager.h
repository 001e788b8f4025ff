// UiManager: owner of the main scene's panels, the loading transition with
// its like prompt, and the start screen's buttons.
//
// Reached through UiManager::Instance. The loading transition covers the
// screen with `loadingPanel` growing from the character's screen position
// (0.8 s, in-quad, real time), runs `onLoadingComplete` (directly, or after
// the end-of-level like prompt), and uncovers it again (0.8 s after a 0.5 s
// delay). While it runs it holds the touch lock and the pause "Loading".
//
// Panels built by later modules are held either as their scene object (shown
// and hidden here) or through the small interfaces of ui/panel_ports.h;
// until they are plugged in, those the player can reach say they are coming
// (ui/coming_soon.h).
#pragma once

#include <cstdint>
#include <string>

#include "level/tile_type.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/handle.h"
#include "platform/core/tween.h"
#include "ui/ui_manager_base.h"

namespace leapgrid {

class AccountPanelPort;
class AddLevelToFavoritePanelPort;
class Animator;
class BackendPort;
class Button;
class Canvas;
class CollectionPanelPort;
class CommentPanelPort;
class FavoritePanelPort;
class GameControlPort;
class LevelBrowserPort;
class LevelServerPort;
class ScenePanelPort;
class SettingsPanelPort;
class Slider;
class Text;

class UiManager : public UiManagerBase<UiManager> {
 public:
  static constexpr const char* kLoadingReason = "Loading";
  // The hint marker beside the coin and health buttons.
  static constexpr const char* kGuideTipName = "GuideTip";
  // Seconds of the cover's grow and shrink, and the delay before it shrinks.
  static constexpr float kLoadingTweenSeconds = 0.8f;
  static constexpr float kLoadingHideDelay = 0.5f;
  // Real seconds between a vote in the like prompt and its closing.
  static constexpr float kLikeCloseDelay = 0.5f;

  // --- Scene references --------------------------------------------------------

  Handle<Button> startButton;
  ObjectHandle startTipText;
  // The cover: scaled from its scene scale to 1 and back to 0.
  ObjectHandle loadingPanel;
  ObjectHandle loadingText;
  // Coins and lives bar of the start screen.
  ObjectHandle playerTopData;
  Handle<Canvas> canvasRoot;
  LevelBrowserPort* chooseLevelPanel;
  ObjectHandle creatMapPanel;
  CommentPanelPort* commentPanel;
  ObjectHandle adsCountDownPanel;
  // Shown by the start screen's shop and ranking buttons.
  ObjectHandle shopPanel;
  ObjectHandle leaderboardPanel;
  SettingsPanelPort* gameSettingPanel;
  AddLevelToFavoritePanelPort* addLevelToFavoritePanel;
  FavoritePanelPort* chooseFavoritePanel;
  CollectionPanelPort* collectionPanel;
  AccountPanelPort* accountPanel;
  ObjectHandle startPanelDefault;
  // Shown while a replay plays.
  ObjectHandle tutorialPanel;
  ScenePanelPort* scenePanel;
  // The start screen with the level-source buttons.
  ObjectHandle startPanel;
  ObjectHandle chineseTitle;
  ObjectHandle englishTitle;
  ObjectHandle collectMessagePanel;
  Handle<Button> accountPanelButton;
  Handle<Button> defaultLevelButton;
  Handle<Button> netLevelButton;
  Handle<Button> creatorLevelButton;
  Handle<Button> collectionButton;
  // Wired by game control; the parents of the health and coin buttons each
  // hold a child "GuideTip".
  Handle<Button> defalutLevelBackButton;
  Handle<Button> healthButton;
  Handle<Button> coinButton;
  Handle<Button> videoButton;
  Handle<Text> levelNameText;
  // Each has an Animator with a state "Anim" played on change.
  Handle<Text> healthText;
  Handle<Text> coinText;
  // State "Anim" played on a jump (live and in a replay).
  Handle<Animator> jumpTextAnimator;
  Handle<Animator> tutorialJumpTextAnimator;
  // Count-down bar of the like prompt.
  Handle<Slider> likeWaitSlider;
  ObjectHandle gameEndLike;
  Handle<Button> gameEndLikeButton;
  Handle<Button> gameEndDisLikeButton;
  Handle<Button> gameEndLikeSkipButton;
  // Played when the cover grows and when it starts to shrink.
  AudioClipPtr loadingSound_1;
  AudioClipPtr loadingSound_2;
  // Sprite names of the like and dislike faces, not chosen and chosen.
  std::string likeImage_un = "LikeUn";
  std::string dislikeImage_un = "DislikeUn";
  std::string likeImage = "Like";
  std::string dislikeImage = "Dislike";
  // Blocker over the prompt's buttons once it is closing.
  ObjectHandle gameEndLikeStopTouch;

  // Seams to later modules; never null (null objects by default).
  LevelServerPort* levelServer;
  BackendPort* cloudManager;
  GameControlPort* gameControl;

  // --- Run-time state -------------------------------------------------------------

  TweenRef loadingTweener1;  // grow; made when first active
  TweenRef loadingTweener2;  // shrink; made on first use
  TweenRef likeWaitTweener;  // like count-down; made when first active
  Callback onLoadingComplete;
  bool isGameEndLike = false;
  bool isGameEndLikeClicked = false;

  UiManager();

  // Routes the save store's load-error tip through the manager: the tip
  // (pausing) whose close quits the app, pauses under "Quit" and takes the
  // touch lock "Quit". Installed before the save store loads.
  static void InstallLoadErrorTip();

  // --- Loading transition -------------------------------------------------------

  // Covers the screen, then runs onCompleted (after the like prompt when
  // isShowGameEndLike and the level is a server level not yet voted on).
  void ShowLoadingPanel(Callback onCompleted, bool isShowGameEndLike);
  // Uncovers the screen.
  void HideLoadingPanel();
  // Aborts the transition at once, without running onCompleted.
  void CloseLoadingPanel();
  void SetLevelNameText(const std::string& levelName);
  // Shows the title artwork of the current language.
  void ChangeTitle();
  // Closes the like prompt: waits `waitTime` real seconds after a vote, else a frame.
  Routine CloseGameEndLikeDelay(float waitTime);

  // Like prompt buttons.
  void OnGameEndLikeClick();
  void OnGameEndDisLikeClick();
  void OnGameEndLikeSkipClick();

  // Start screen buttons.
  void OnDefaultLevelButtonClick();
  void OnNetLevelButtonClick();
  void OnCreatorLevelButtonClick();
  void OnCollectionButtonClick();
  void OnAccountPanelButtonClick();

 protected:
  void Start() override;

 private:
  void CreateTweens();
  void MoveCoverToPlayer();
  void Vote(int32_t direction);
  void OnLoadingGrown();
  void OnLoadingShrunk();
  // The start screen's source buttons: reset the browser around the change.
  void SelectSource(LevelType levelType);
  void ShowBrowser();

  // Counts the aborts of the transition, so a step that outlives one can tell.
  uint32_t loadingRun_ = 0;
};

}  // namespace leapgrid
