// UiManagerBase: the modal UI services every part of the game uses.
//
// Plain tips, yes/no choice dialogs, the ad-offer dialog and the touch lock.
// Tips and dialogs are built from object templates under `tipsRoot`, which is
// drawn above the input blocker; the blocker `StopTouhPanel` is up while any
// touch-lock reason is held. Reasons form a multiset: every StopTouch(x) needs
// its own ResumeTouch(x).
//
// In every dialog `title` is accepted and ignored, `onClosed` may be empty,
// and `isPauseGame` pauses the game under "Tip" while the dialog is up. Each
// dialog holds the touch-lock reason "Tip" until it closes.
//
// UiManagerBase<T> adds the static instance of the concrete manager T.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

namespace leapgrid {

class UiManagerServices : public Component {
 public:
  using Callback = std::function<void()>;

  static constexpr const char* kTipReason = "Tip";
  // Prefab names of the three tip templates (see tip_templates.h).
  static constexpr const char* kTipUiPrefab = "TipUi";
  static constexpr const char* kChoiceTipUiPrefab = "ChoiceTipUi";
  static constexpr const char* kAutoHideTipUiPrefab = "AutoHideTipUi";

  // Parent of every tip and dialog; drawn above the input blocker.
  Handle<Transform> tipsRoot;
  // Full-screen input blocker, up while any touch-lock reason is held.
  ObjectHandle StopTouhPanel;
  // Plain tip: text "Tip", button "Close".
  std::string tipUiPrefab = kTipUiPrefab;
  // Choice dialog (and ad offer): text "Tip", buttons "Yes" and "No".
  std::string choiceTipUiPrefab = kChoiceTipUiPrefab;
  // Self-closing tip: text "Tip".
  std::string autoHideTipUiPrefab = kAutoHideTipUiPrefab;
  // The ad offer on screen, or none.
  ObjectHandle adsChoiceTip;
  // Touch-lock reasons held, in the order taken; duplicates allowed.
  std::vector<std::string> stopTouhId;

  // Closes by itself after `waitTime` real seconds.
  virtual void ShowAutoHitTips(const std::string& tip, float waitTime, const std::string& title = {},
                               Callback onClosed = {}, bool isPauseGame = false);
  // "Yes" runs onYes then onClosed, "No" onNo then onClosed; both close it.
  virtual void ShowChoiceTips(const std::string& tip, const std::string& title = {}, Callback onClosed = {},
                              bool isPauseGame = false, Callback onYes = {}, Callback onNo = {});
  // As ShowChoiceTips, replacing an earlier offer; "Yes" leaves the dialog on
  // screen (DestroyAdsTip removes it once the ad's reward arrives).
  virtual void ShowAdsChoiceTips(const std::string& tip, const std::string& title = {}, Callback onClosed = {},
                                 bool isPauseGame = false, Callback onYes = {}, Callback onNo = {});
  // "Close" runs onClosed, removes the tip, resumes and releases "Tip".
  virtual void ShowTips(const std::string& tip, const std::string& title = {}, Callback onClosed = {},
                        bool isPauseGame = false);
  // Removes the ad offer if it still exists; releases nothing.
  void DestroyAdsTip();

  void StopTouch(const std::string& id);
  // Removes the first entry equal to `id` (nothing when none is held).
  void ResumeTouch(const std::string& id);
  bool IsStopTouch() const { return !stopTouhId.empty(); }

 private:
  GameObject* CreateTip(const std::string& prefab, const std::string& tip);
  Routine AutoHideRoutine(ObjectHandle tipObject, float waitTime, Callback onClosed, bool isPauseGame);
};

template <class T>
class UiManagerBase : public SingleInstance<T, UiManagerServices> {};

}  // namespace leapgrid
