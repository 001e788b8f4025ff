/*
 * Switches scene objects on and off and destroys them, at once or after a delay in game time.
 * DestroyDelay works out the due time and starts a scene routine that waits for it.
 */
#include <utility>
#include <vector>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace leapgrid {
namespace {

Routine DestroyWhenDue(Scene& scene, ObjectHandle target, double due, std::function<void()> onDestroy) {
  // The target is held by handle because it may be destroyed during the wait. In that case Get
  // gives null and the callback is not run.
  co_await WaitUntil([&] { return scene.engine().time().timeAsDouble() > due; });
  GameObject* object = target.Get();
  if (object == nullptr) co_return;
  scene.Destroy(object);
  if (onDestroy) onDestroy();
}

}  // namespace

void GameTools::SetObjActive(GameObject* object, bool active) {
  if (object == nullptr || object->activeSelf() == active) return;
  object->SetActive(active);
}

void GameTools::SetObjActive(Component* component, bool active) {
  if (component == nullptr) {
    log::Info("Obj is null");
    return;
  }
  SetObjActive(&component->gameObject(), active);
}

void GameTools::ClearChildren(Transform& root, const GameObject* except) {
  // Children are collected first, so the index walk does not depend on what Destroy does to the
  // child list.
  std::vector<GameObject*> doomed;
  for (int i = 0; i < root.childCount(); ++i) {
    GameObject& child = root.GetChild(i)->gameObject();
    if (&child != except) doomed.push_back(&child);
  }
  for (GameObject* child : doomed) child->scene().Destroy(child);
}

void GameTools::DestroyDelay(GameObject* object, float delayTime, std::function<void()> onDestroy) {
  if (object == nullptr) return;
  Scene& scene = object->scene();
  const double due = scene.engine().time().timeAsDouble() + delayTime;
  scene.StartRoutine(DestroyWhenDue(scene, object->handle(), due, std::move(onDestroy)));
}

}  // namespace leapgrid
