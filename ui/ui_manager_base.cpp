/*
 * Shows the dialogs: each is instantiated from a template under tipsRoot, given its message and
 * wired to a button or a timer. An open dialog holds a touch lock and, if asked, a pause, both
 * under kTipReason; the answer runs the callbacks first and then gives both back. Touch locks are
 * a list with one entry per StopTouch, and the blocker panel stays up until the list is empty, so
 * each StopTouch must be matched by one ResumeTouch with the same id.
 */
#include "ui/ui_manager_base.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace leapgrid {

namespace {

// Null when the dialog has no child of that name or the child carries no Button.
Button* ChildButton(GameObject& dialog, std::string_view name) {
  Transform* child = dialog.transform().Find(name);
  return child ? child->gameObject().GetComponent<Button>() : nullptr;
}

// True once for a dialog still on screen: a second press in the same frame,
// before the deferred destruction, must not release the lock twice.
bool TakeAnswer(const std::shared_ptr<bool>& answered) {
  if (*answered) return false;
  *answered = true;
  return true;
}

}  // namespace

// Returns null when the template cannot be instantiated; the callers then take no lock and never
// run their callbacks. A template without a "Tip" text still yields a dialog, only without the
// message.
GameObject* UiManagerServices::CreateTip(const std::string& prefab, const std::string& tip) {
  GameObject* dialog = scene().Instantiate(prefab, tipsRoot.Get());
  if (!dialog) {
    log::Error(fmt::format("Tip template missing: {}", prefab));
    return nullptr;
  }
  Transform* text = dialog->transform().Find("Tip");
  if (Text* label = text ? text->gameObject().GetComponent<Text>() : nullptr) label->SetText(tip);
  return dialog;
}

void UiManagerServices::ShowTips(const std::string& tip, const std::string& title, Callback onClosed,
                                 bool isPauseGame) {
  (void)title;
  GameObject* dialog = CreateTip(tipUiPrefab, tip);
  if (!dialog) return;
  StopTouch(kTipReason);
  if (isPauseGame) GameTools::GamePause(kTipReason);
  Button* close = ChildButton(*dialog, "Close");
  if (!close) return;
  // The click handler runs long after this call, so it keeps a handle, which can be checked, and
  // not the raw pointer.
  ObjectHandle handle = dialog->handle();
  auto answered = std::make_shared<bool>(false);
  close->onClick.Add([this, handle, answered, onClosed = std::move(onClosed), isPauseGame] {
    if (!TakeAnswer(answered)) return;
    // Runs while the lock is still held. If it opens another tip, the list grows from one entry to
    // two and drops back to one below, so the blocker stays up throughout.
    if (onClosed) onClosed();
    scene().Destroy(handle.Get());
    if (isPauseGame) GameTools::GameResume(kTipReason);
    ResumeTouch(kTipReason);
  });
}

void UiManagerServices::ShowChoiceTips(const std::string& tip, const std::string& title, Callback onClosed,
                                       bool isPauseGame, Callback onYes, Callback onNo) {
  (void)title;
  GameObject* dialog = CreateTip(choiceTipUiPrefab, tip);
  if (!dialog) return;
  if (isPauseGame) GameTools::GamePause(kTipReason);
  StopTouch(kTipReason);
  ObjectHandle handle = dialog->handle();
  // One flag for both buttons: whichever is pressed first wins, and the other then does nothing.
  auto answered = std::make_shared<bool>(false);
  auto answer = [this, handle, answered, onClosed, isPauseGame](const Callback& choice) {
    if (!TakeAnswer(answered)) return;
    if (choice) choice();
    // Runs after either answer, always following the choice's own callback.
    if (onClosed) onClosed();
    scene().Destroy(handle.Get());
    if (isPauseGame) GameTools::GameResume(kTipReason);
    ResumeTouch(kTipReason);
  };
  if (Button* yes = ChildButton(*dialog, "Yes")) yes->onClick.Add([answer, onYes = std::move(onYes)] { answer(onYes); });
  if (Button* no = ChildButton(*dialog, "No")) no->onClick.Add([answer, onNo = std::move(onNo)] { answer(onNo); });
}

void UiManagerServices::ShowAdsChoiceTips(const std::string& tip, const std::string& title, Callback onClosed,
                                          bool isPauseGame, Callback onYes, Callback onNo) {
  (void)title;
  // Must come before adsChoiceTip is overwritten, or DestroyAdsTip could no longer reach the
  // earlier offer.
  DestroyAdsTip();
  GameObject* dialog = CreateTip(choiceTipUiPrefab, tip);
  if (!dialog) return;
  adsChoiceTip = dialog->handle();
  if (isPauseGame) GameTools::GamePause(kTipReason);
  StopTouch(kTipReason);
  ObjectHandle handle = dialog->handle();
  auto answered = std::make_shared<bool>(false);
  // "Yes" leaves the offer on screen until the ad's reward arrives (DestroyAdsTip).
  if (Button* yes = ChildButton(*dialog, "Yes")) {
    yes->onClick.Add([this, answered, onClosed, isPauseGame, onYes = std::move(onYes)] {
      if (!TakeAnswer(answered)) return;
      if (onYes) onYes();
      if (onClosed) onClosed();
      // Pause and lock end with the press, not with the reward. The offer's buttons may still be
      // visible, but the shared flag makes both of them ignore further presses.
      if (isPauseGame) GameTools::GameResume(kTipReason);
      ResumeTouch(kTipReason);
    });
  }
  if (Button* no = ChildButton(*dialog, "No")) {
    no->onClick.Add([this, handle, answered, onClosed, isPauseGame, onNo = std::move(onNo)] {
      if (!TakeAnswer(answered)) return;
      if (onNo) onNo();
      if (onClosed) onClosed();
      scene().Destroy(handle.Get());
      if (isPauseGame) GameTools::GameResume(kTipReason);
      ResumeTouch(kTipReason);
    });
  }
}

void UiManagerServices::DestroyAdsTip() {
  scene().Destroy(adsChoiceTip.Get());
  adsChoiceTip.Reset();
}

void UiManagerServices::ShowAutoHitTips(const std::string& tip, float waitTime, const std::string& title,
                                        Callback onClosed, bool isPauseGame) {
  (void)title;
  GameObject* dialog = CreateTip(autoHideTipUiPrefab, tip);
  if (!dialog) return;
  StopTouch(kTipReason);
  if (isPauseGame) GameTools::GamePause(kTipReason);
  StartCoroutine(AutoHideRoutine(dialog->handle(), waitTime, std::move(onClosed), isPauseGame));
}

// The parameters are taken by value because the coroutine runs on after its caller has returned.
// It finishes once, so it needs no answered flag.
Routine UiManagerServices::AutoHideRoutine(ObjectHandle tipObject, float waitTime, Callback onClosed,
                                           bool isPauseGame) {
  // Real time, so the tip goes away while the game is paused too.
  co_await WaitForSecondsRealtime{waitTime};
  if (onClosed) onClosed();
  scene().Destroy(tipObject.Get());
  if (isPauseGame) GameTools::GameResume(kTipReason);
  ResumeTouch(kTipReason);
}

void UiManagerServices::StopTouch(const std::string& id) {
  stopTouhId.push_back(id);
  if (GameObject* blocker = StopTouhPanel.Get()) blocker->SetActive(true);
  log::Info("StopTouch: " + id);
}

// Removes a single entry: with two tips open, closing one leaves the other's entry and the blocker
// stays up. An id that is not in the list removes nothing, so a surplus call cannot drop a lock
// held under another id.
void UiManagerServices::ResumeTouch(const std::string& id) {
  auto it = std::find(stopTouhId.begin(), stopTouhId.end(), id);
  if (it != stopTouhId.end()) stopTouhId.erase(it);
  if (stopTouhId.empty()) {
    if (GameObject* blocker = StopTouhPanel.Get()) blocker->SetActive(false);
  }
  log::Info("ResumeTouch: " + id);
}

}  // namespace leapgrid
