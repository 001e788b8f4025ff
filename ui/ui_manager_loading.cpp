// UiManager: the loading transition and the end-of-level like prompt.
#include <algorithm>

#include <fmt/format.h>

#include "app/shared/game_tools.h"
#include "audio/sound_manager.h"
#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "platform/base/log.h"
#include "platform/core/ease.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "play/sim/map_generator.h"
#include "ui/backend_port.h"
#include "ui/game_control_port.h"
#include "ui/level_server_port.h"
#include "ui/panel_ports.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

// An empty handle, or one whose object is gone, is skipped, so callers switch parts on and off
// without checking them first.
void SetActive(const ObjectHandle& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

// The sprite goes to the button's target graphic when that is an Image, otherwise to an Image on
// the button's own object; with neither, nothing changes.
void SetFace(const Handle<Button>& handle, const std::string& sprite) {
  Button* button = handle.Get();
  if (!button) return;
  Image* image = dynamic_cast<Image*>(button->targetGraphic());
  if (!image) image = button->GetComponent<Image>();
  if (image) image->SetSprite(sprite);
}

void ResetScale(const Handle<Button>& handle) {
  if (Button* button = handle.Get()) button->transform().SetLocalScale(Vector3::one());
}

void PlayClip(const AudioClipPtr& clip) {
  if (SoundManager* sound = SoundManager::Instance) sound->SetAndPlaySound(clip, Vector3());
}

// The id of the level now built, 0 when it has none or it is not a number.
int32_t CurrentLevelId() {
  const MapGenerator* generator = MapGenerator::Instance;
  return generator ? LevelIdOrZero(generator->mapData->levelId) : 0;
}

// Where along one axis something of `size` centred at `at` stays within
// [min, max]; centred between them when it is bigger than the room.
float KeptInside(float at, float size, float min, float max) {
  // With size 200 in [-400, 400] the centre may lie in [-300, 300], so 350 becomes 300. With size
  // 1000 low is 100 and high is -100; std::clamp is undefined for such a pair, so that case takes
  // the middle, 0.
  const float low = min + size * 0.5f;
  const float high = max - size * 0.5f;
  return low > high ? (min + max) * 0.5f : std::clamp(at, low, high);
}

// Places a child of the cover, whose middle is `coverAt` on the canvas, so
// that it lies whole on the canvas.
void KeepOnCanvas(const ObjectHandle& child, Vector2 coverAt, const Rect& canvas) {
  GameObject* object = child.Get();
  RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  const Rect size = rect->rect();
  // The child is placed relative to the cover, hence the subtraction: with the cover at x 350 and
  // the child's centre kept at 300, the child is set to -50.
  rect->SetAnchoredPosition(Vector2(KeptInside(coverAt.x, size.width, canvas.xMin(), canvas.xMax()) - coverAt.x,
                                    KeptInside(coverAt.y, size.height, canvas.yMin(), canvas.yMax()) - coverAt.y));
}

// Gives 1 for a like, -1 for a dislike and 0 when no vote is stored. Using find keeps a mere
// lookup from adding an entry to likeDic.
int32_t VoteOf(int32_t levelId) {
  auto it = GameDataManager::likeDic.find(levelId);
  return it == GameDataManager::likeDic.end() ? 0 : it->second;
}

}  // namespace

// Both tweens are built once and left paused. SetAutoKill(false) keeps them after they complete,
// so each later transition can call Restart on the same object, and unscaled time lets them run
// while the transition itself holds the game paused.
void UiManager::CreateTweens() {
  GameObject* cover = loadingPanel.Get();
  if (cover) {
    loadingTweener1 = scene().tweens().Scale(cover->transform(), Vector3::one(), kLoadingTweenSeconds);
    loadingTweener1->SetEase(Ease::InQuad).SetUnscaledTime(true).SetAutoKill(false);
    loadingTweener1->OnComplete([this] { OnLoadingGrown(); });
    loadingTweener1->Pause();
  }
  if (Slider* slider = likeWaitSlider.Get()) {
    // The tween's functions hold a handle and not the raw pointer, so a call after the slider is
    // gone reads 0 or does nothing.
    Handle<Slider> bar = slider;
    // The wait length is read when the tween is built. The tween runs the bar from its current
    // value down to 0 over that many seconds.
    const auto seconds = static_cast<float>(GameDataManager::overrideGameData.gameEndLikeTime);
    likeWaitTweener = scene().tweens().To(
        [bar] { return bar.Get() ? bar->value() : 0.0f; },
        [bar](float value) {
          if (Slider* s = bar.Get()) s->SetValue(value);
        },
        0.0f, seconds);
    likeWaitTweener->SetLink(&slider->gameObject());
    likeWaitTweener->SetEase(Ease::Linear).SetUnscaledTime(true).SetAutoKill(false);
    // A time-out, a skip and a vote all end here, the last two through Complete().
    // CloseGameEndLikeDelay tells them apart by isGameEndLikeClicked, so that flag must be set
    // before Complete() is called.
    likeWaitTweener->OnComplete([this] {
      likeWaitTweener->Pause();
      StartCoroutine(CloseGameEndLikeDelay(kLikeCloseDelay));
    });
    likeWaitTweener->Pause();
  }
}

// Runs both before growing and before shrinking, because the character may be somewhere else by
// the time the cover goes away.
void UiManager::MoveCoverToPlayer() {
  GameObject* cover = loadingPanel.Get();
  if (!cover) return;
  const Vector2 at = gameControl->GetPlayerScreenPosition();
  const Canvas* canvas = canvasRoot.Get();
  const Vector3 origin = canvas ? canvas->transform().position() : Vector3();
  cover->transform().SetPosition(Vector3(origin.x + at.x, origin.y + at.y, 0.0f));
  // The cover grows from the character, but what it carries (the loading
  // picture, the like prompt) is never cut by the screen's edge.
  const RectTransform* area = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
  if (!area) return;
  // The cover is a direct child of the canvas, so its local position can be compared with the
  // canvas's own rect.
  const Vector3 coverAt = cover->transform().localPosition();
  KeepOnCanvas(loadingText, Vector2(coverAt.x, coverAt.y), area->rect());
  KeepOnCanvas(gameEndLike, Vector2(coverAt.x, coverAt.y), area->rect());
}

// Takes the touch lock and the pause under kLoadingReason; OnLoadingShrunk or CloseLoadingPanel
// gives them back. The action runs once the cover is full size, or after the like prompt has begun
// to close when there is one.
void UiManager::ShowLoadingPanel(Callback onCompleted, bool isShowGameEndLike) {
  // No automatic cloud upload starts while the cover grows.
  cloudManager->isStopAutoUpload = true;
  if (isShowGameEndLike) {
    const int32_t id = CurrentLevelId();
    // "12" without a stored vote asks for the prompt; a missing id or "abc" gives 0 and does not.
    // A negative id passes this test, although Vote only sends ids above 0.
    isGameEndLike = id != 0 && VoteOf(id) == 0;
  } else {
    isGameEndLike = false;
  }
  onLoadingComplete = std::move(onCompleted);
  MoveCoverToPlayer();
  StopTouch(kLoadingReason);
  GameTools::GamePause(kLoadingReason);
  SetActive(loadingPanel, true);
  SetActive(gameEndLike, false);
  if (loadingTweener1) loadingTweener1->Restart();
  PlayClip(loadingSound_1);
  SetActive(loadingText, true);
  log::Info("ShowLoadingPanel");
}

void UiManager::OnLoadingGrown() {
  cloudManager->isStopAutoUpload = false;
  if (loadingTweener1) loadingTweener1->Pause();
  if (isGameEndLike) {
    // Cleared before the wait starts, so that a time-out is not taken for a vote left over from an
    // earlier prompt.
    isGameEndLikeClicked = false;
    SetActive(gameEndLike, true);
    SetActive(loadingText, false);
    SetActive(gameEndLikeStopTouch, false);
    SetFace(gameEndLikeButton, likeImage_un);
    SetFace(gameEndDisLikeButton, dislikeImage_un);
    if (likeWaitTweener) likeWaitTweener->Restart();
    return;
  }
  const uint32_t run = loadingRun_;
  if (onLoadingComplete) {
    // The action may call CloseLoadingPanel, which empties onLoadingComplete; running a copy keeps
    // the function alive until it returns.
    Callback complete = onLoadingComplete;
    complete();
  }
  // The action may have aborted the transition (leaving the level); an
  // aborted cover stays idle instead of shrinking into the next transition.
  if (run != loadingRun_) return;
  HideLoadingPanel();
}

void UiManager::HideLoadingPanel() {
  isGameEndLike = false;
  GameObject* cover = loadingPanel.Get();
  if (!loadingTweener2 && cover) {
    // The shrink is built on first use, and the cover is put at full size first so that the tween
    // starts from there.
    cover->transform().SetLocalScale(Vector3::one());
    loadingTweener2 = scene().tweens().Scale(cover->transform(), Vector3(), kLoadingTweenSeconds);
    loadingTweener2->SetEase(Ease::InQuad).SetUnscaledTime(true).SetDelay(kLoadingHideDelay).SetAutoKill(false);
    loadingTweener2->OnPlay([this] { PlayClip(loadingSound_2); });
    loadingTweener2->OnComplete([this] { OnLoadingShrunk(); });
    loadingTweener2->Pause();
  }
  MoveCoverToPlayer();
  // Passing true repeats the delay as well, so hiding again in mid-shrink jumps back to full size
  // and waits kLoadingHideDelay once more.
  if (loadingTweener2) loadingTweener2->Restart(true);
  log::Info("HideLoadingPanel");
}

void UiManager::OnLoadingShrunk() {
  SetActive(loadingPanel, false);
  ResumeTouch(kLoadingReason);
  GameTools::GameResume(kLoadingReason);
  SetActive(loadingText, false);
  if (loadingTweener2) loadingTweener2->Pause();
}

// May be called at any stage, even from the action itself. Raising loadingRun_ tells
// OnLoadingGrown and a waiting CloseGameEndLikeDelay that their transition is over, and releasing
// a touch lock that is not held does nothing.
void UiManager::CloseLoadingPanel() {
  log::Info("CloseLoadingPanel");
  ++loadingRun_;
  if (loadingTweener1) loadingTweener1->Rewind();
  if (loadingTweener2) loadingTweener2->Rewind();
  onLoadingComplete = nullptr;
  ResumeTouch(kLoadingReason);
  GameTools::GameResume(kLoadingReason);
  SetActive(loadingText, false);
  SetActive(loadingPanel, false);
  cloudManager->isStopAutoUpload = false;
}

void UiManager::OnGameEndLikeClick() { Vote(1); }

void UiManager::OnGameEndDisLikeClick() { Vote(-1); }

// Closes the prompt through the same path as a time-out: no vote is sent and the wait is one
// frame.
void UiManager::OnGameEndLikeSkipClick() {
  isGameEndLikeClicked = false;
  if (likeWaitTweener) likeWaitTweener->Complete();
}

void UiManager::Vote(int32_t direction) {
  const bool like = direction > 0;
  isGameEndLikeClicked = true;
  const int32_t id = CurrentLevelId();
  const int32_t vote = VoteOf(id);
  if (id > 0) {
    const char* name = like ? "AddLike" : "AddDisLike";
    ObjectHandle self = gameObject().handle();
    // The server gets the change, not the new vote: a like sends 1 when nothing is stored and 1 -
    // (-1) = 2 over a stored dislike. likeDic changes only on success, so a failed request leaves
    // the old vote.
    levelServer->AddLike(
        std::to_string(id), direction - vote,
        ServerHandlers{[this, self, id, direction, like, name](const std::string&) {
                         GameDataManager::likeDic[id] = direction;
                         GameDataManager::SaveLikeDic();
                         log::Info(fmt::format("{} LevelId: {} Success", name, id));
                         // The reply may come after this manager is gone. The vote is static data
                         // and is saved either way, but the panels are reached through `this` and
                         // need the check.
                         if (!self.Get()) return;
                         if (chooseLevelPanel->IsActive()) chooseLevelPanel->RefreshSelectedItemUI();
                         if (like && collectionPanel->IsActive()) collectionPanel->RefreshSelectedLevelItemUI();
                       },
                       [id, name](const std::string&) { log::Info(fmt::format("{} LevelId: {} Failure", name, id)); },
                       [id, name](const std::string&) { log::Info(fmt::format("{} LevelId: {} Failure", name, id)); }});
  }
  if (likeWaitTweener) likeWaitTweener->Complete();
  SetFace(like ? gameEndLikeButton : gameEndDisLikeButton, like ? likeImage : dislikeImage);
}

Routine UiManager::CloseGameEndLikeDelay(float waitTime) {
  SetActive(gameEndLikeStopTouch, true);
  const uint32_t run = loadingRun_;
  if (isGameEndLikeClicked) {
    // After a vote the pressed face stays visible for waitTime, counted in real time because the
    // game is paused.
    co_await WaitForSecondsRealtime{waitTime};
  } else {
    co_await NextFrame();
  }
  // Aborted while waiting: the cover is already down and idle.
  if (run != loadingRun_) co_return;
  SetActive(loadingText, true);
  SetActive(gameEndLike, false);
  // The shrink starts before the action here, so an action that calls CloseLoadingPanel rewinds it
  // and no second run check is needed.
  HideLoadingPanel();
  if (onLoadingComplete) {
    Callback complete = onLoadingComplete;
    complete();
  }
  ResetScale(gameEndLikeButton);
  ResetScale(gameEndDisLikeButton);
}

}  // namespace leapgrid
