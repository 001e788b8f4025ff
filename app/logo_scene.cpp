/*
 * Holds the logo with one coroutine, begun in Start, that requests the next scene, waits for time,
 * progress and flags together, and then starts the fade. The fade's end releases the load; without
 * a canvas group it is released at once.
 */
#include "app/logo_scene.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/tween_manager.h"
#include "platform/ui/canvas_group.h"

namespace leapgrid {

// An empty list counts as all set, so only time and progress are waited for.
bool LogoScene::CheckWaitFlags() const {
  return std::all_of(waitFlags.begin(), waitFlags.end(), [](bool flag) { return flag; });
}

void LogoScene::SetWaitFlagTrue(int index) {
  if (index < 0 || static_cast<size_t>(index) >= waitFlags.size()) {
    log::Error("waitflag index error");
    return;
  }
  waitFlags[static_cast<size_t>(index)] = true;
}

void LogoScene::Start() { StartCoroutine(LoadMainScene()); }

Routine LogoScene::LoadMainScene() {
  const double startTime = engine().time().timeAsDouble();
  co_await NextFrame();
  if (!loadSceneAsync) {
    log::Error("LogoScene: no scene loader");
    co_return;
  }
  load_ = loadSceneAsync(nextSceneName);
  load_->allowSceneActivation = false;
  co_await WaitUntil([this, startTime] {
    return engine().time().timeAsDouble() - startTime >= kMinimumLogoSeconds && load_->progress() >= kLoadedProgress &&
           CheckWaitFlags();
  });
  CanvasGroup* group = canvasGroup.Get();
  if (!group) {
    load_->allowSceneActivation = true;
    co_return;
  }
  // The fade outlives this coroutine, so it owns a share of the load and checks its handle on each
  // use.
  Handle<CanvasGroup> target = group;
  std::shared_ptr<SceneLoadOperation> load = load_;
  scene()
      .tweens()
      .To([target] { return target ? target->alpha : 0.0f; },
          [target](float alpha) {
            if (CanvasGroup* g = target.Get()) g->alpha = alpha;
          },
          0.0f, kFadeSeconds)
      ->SetEase(Ease::OutQuad)
      .OnComplete([load] { load->allowSceneActivation = true; });
}

}  // namespace leapgrid
