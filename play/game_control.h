// GameControl: the single controller of play.
//
// A browser panel sets `levelType` and the map generator's `mapIndex` (or its
// `findMapData`), checks the lives with CheckPlayerHealth and calls GameStart.
// From there game control builds the level through the map generator, holds
// the game paused under "GameStartWait" until the start tap, lets the
// character run, and reacts to its death and to reaching the exit: counters,
// lives, coins, passed and unlocked levels, reports to the level server, the
// replay record of a cleared own level, and the way to the next level or back
// to the browser. It also runs replay mode (a level's stored record plays
// itself), the daily refill of lives and the first-run hints.
//
// It is the only component that changes saved state because of a level's
// outcome. Everything runs on the main thread; its delays are routines on
// real time, so they run while the game is paused.
//
// It is the simulation's host in the game (SimHost): the character and the
// devices call Jump, DieInLevel, GameRestart, Win, ShakeCamera, FlipGravity
// and the sound, hint and tip reports, and read isGameEnd, isPaint,
// isPlayRecored, player and poolObjectRoot, which SimHost holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "level/tile_type.h"
#include "platform/base/date_time.h"
#include "platform/base/vector.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "play/game_control_base.h"
#include "play/video_port.h"
#include "ui/game_control_port.h"

namespace leapgrid {

class AdPolicyPort;
class BackendPort;
class Camera;
class CanvasScaler;
class LevelBrowserPort;
struct LevelData;
class LevelServerPort;
class MapData;
class MapGenerator;
class Player;
class RectTransform;

class GameControl : public GameControlBase<GameControl>, public GameControlPort {
 public:
  using Callback = std::function<void()>;

  // Pause and touch-lock reason held from a start until the run begins.
  static constexpr const char* kGameStartWait = "GameStartWait";
  // Real seconds before a restarted run begins by itself.
  static constexpr float kPlayerStartDelay = 0.3f;
  // Real seconds before an own level is rebuilt after a death.
  static constexpr float kGameStartDelay = 0.5f;
  // Speed of replay mode.
  static constexpr float kReplayTimeScale = 0.8f;
  // Templates of the hints of the first two built-in levels, followed by the index.
  static constexpr const char* kLevelGuidePrefix = "Guide/LevelTip_";
  // The lives hint; "30" stands for origHealth.
  static constexpr const char* kHealthTip =
      "生命可以在商店购买，如果生命值低于初始值(30)，每日首次登录后将恢复到初始值";
  // The ad kind that refills lives.
  static constexpr const char* kAddHealthAd = "AddHealth";
  // Play time after which the player's name is sent to the level server.
  static constexpr float kNameReportPlaySeconds = 600.0f;

  // --- Scene references and state ---------------------------------------------

  // The next start begins the run by itself after kPlayerStartDelay instead
  // of waiting for the start tap.
  bool isRestart = false;
  // The camera whose shake ShakeCamera fires.
  Handle<Camera> cinemachineImpulse;
  // The UI image that shows the level camera's picture.
  Handle<RectTransform> sceneImage;
  Handle<Camera> uiCamera;
  Handle<CanvasScaler> canvasScaler;
  // The tutorial video player's object, and the player as the remote
  // settings reach it (never null).
  ObjectHandle videoPlayControl;
  TutorialVideoPort* tutorialVideo = &NullTutorialVideo::Shared();
  Handle<MapGenerator> mapGenerator;
  // Source of the level being played; set by the browser before GameStart.
  LevelType levelType = LevelType::Default;
  // Index of the current background music.
  int32_t curBgmIndex = 0;
  // The passed-level total last accepted by the level server.
  int32_t passedLevelCount = 0;
  // Used by the ad policy.
  static inline DateTime netTime;
  static inline DateTime lastPlayAdsTime;

  // Seams to the services of later modules; never null (null objects by default).
  LevelServerPort* levelServer;
  BackendPort* cloudManager;
  AdPolicyPort* adPolicy;
  // The engine log is switched off when the scene wakes (a release run);
  // tools and tests that read the log clear this.
  bool switchLogOff = true;

  GameControl();

  // --- Level flow ----------------------------------------------------------------

  // Starts or restarts the level selected by levelType and the generator's mapIndex.
  void GameStart();
  // The start tap: releases "GameStartWait" and starts the character's run.
  void PlayerStart();
  // The jump input (not while paused); shows the jump feedback.
  void Jump() override;
  // After a death (called by the character).
  void GameRestart() override;
  // On reaching the exit (called by the exit objects).
  void Win() override;
  // Death bookkeeping (called by the character before GameRestart).
  void DieInLevel() override;
  // Skips the current level (called by the in-level panel after its ad).
  void SkipToNextMap();
  // The index after `curMapIndex`, not beyond the last of the current source
  // list (0 for the single-level sources).
  int32_t NextMap(int32_t curMapIndex) const;
  // Leaves the level for the browser.
  void OnLevelBackButtonClick();
  // Enters replay mode on the current level.
  void PlayRecord();
  // Leaves replay mode and restarts the level for real play.
  void OnTutorialBackButtonClick();

  // --- Economy and services --------------------------------------------------

  // Add to the lives / coins (clamped at 0), save, show and log; 0 does nothing.
  void AddHealth(int32_t addCount);
  void AddCoin(int32_t addCount);
  // The gate before a start: runs onOk with lives left, else offers an ad.
  void CheckPlayerHealth(Callback onOk, Callback onNoHealth);
  void PlayAds(Callback onCompleted, const std::string& adsType);
  void StartAdsCountDown(float waitTime, Callback onEnd);
  void StopAdsCountDown();
  // Built-in levels passed plus server levels passed.
  int32_t GetTotalPassedLevelCount() const;
  // Sends the passed total to the level server when it changed.
  void UploadPassedLevelCountCount();
  void ShakeCamera() override;
  // The simulation's other reports: through the sound manager and the UI
  // manager; the lists and the role come from the save store.
  void PlaySound(const AudioClipPtr& clip) override;
  // Gives the object its AnimatorAsync of the group.
  void JoinAnimationGroup(GameObject& object, std::string_view group, const AudioClipPtr& sound) override;
  void OnReplayJump() override;
  void ShowTip(std::string_view text) override;
  std::shared_ptr<MapData> ListedLevel(LevelType type, int32_t index) const override;
  int32_t RoleId() const override;
  void SaveRoleId(int32_t id) override;
  // The character's place on the UI, relative to the canvas root and in its
  // world units (where the loading cover grows from); without a character,
  // the scene image's place.
  Vector2 GetPlayerScreenPosition() const override;
  void SetTimeScale(float timeScale);
  // The random, own and collection buttons are usable once the built-in
  // levels were opened.
  void CheckFirstLevel() override;
  void SetLevelType(LevelType type) override { levelType = type; }

  // --- Parts of the start, exposed for the browser and tests -------------------

  // Counts one try of the level being started.
  void TryLevel();
  // Places the hint template of the first two built-in levels.
  void CheckAndSetLevelGuide();
  // The level name text for the current source (see level_name.h).
  std::string BuildLevelName() const;
  // The level record now built.
  const MapData* CurrentMapData() const;

  // True while the delayed start or the delayed run start is pending.
  bool isGameStartPending() const { return gameStartPending_; }
  bool isPlayerStartPending() const { return playerStartPending_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Win bookkeeping per source.
  void WinInReplay();
  void WinDefault();
  void WinServerList();
  void WinSingleLevel();
  void WinCreator();
  void GoToNextLevel(bool isShowGameEndLike);
  // Records a server level as passed, with its coin, once.
  void PassServerLevel(const std::optional<std::string>& levelId);
  LevelBrowserPort& Browser() const;
  void RemoveLevelGuide();
  void CountWin();
  // Adds 1 to `counter` of the progress record of level `index` of a Default
  // or Net source (a Net record first seen starts unlocked) and saves that
  // map; a Rank level saves only the ranking list; other sources keep nothing.
  void CountInLevelRecord(int32_t index, int32_t LevelData::*counter);
  // Death bookkeeping in replay mode.
  void RecordReplayFailure();
  // The first-run hints and services of the main scene.
  void DailyRefill();
  void ShowFirstRunHints();
  void ReportChangedName();

  void StartGameStartRoutine();
  // Drops the delayed GameStart of a restart, if one is waiting.
  void CancelPendingGameStart();
  void StopStartRoutines();
  Routine GameStartRoutine();
  Routine PlayerStartRoutine();
  Routine MapErrorRoutine();

  RoutineHandle gameStartRoutine_;
  RoutineHandle playerStartRoutine_;
  ObjectHandle levelGuide_;
  Engine::SystemId saveSystem_;
  bool gameStartPending_ = false;
  bool playerStartPending_ = false;
};

// `text` with every "30" (the sample number of a translated text) replaced by `value`.
std::string ReplaceSampleNumber(std::string text, int32_t value);

}  // namespace leapgrid
