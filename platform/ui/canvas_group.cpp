#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace leapgrid {
namespace {

// Visits the enabled groups from `object` upwards until one that ignores its
// parents; `visit` returns false to stop early.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    bool stop = false;
    for (int i = 0; i < o.componentCount(); ++i) {
      auto* group = dynamic_cast<const CanvasGroup*>(&o.componentAt(i));
      if (!group || !group->enabled()) continue;
      if (!visit(*group)) return;
      if (group->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    allowed = g.interactable;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    allowed = g.blocksRaycasts;
    return allowed;
  });
  return allowed;
}

float CanvasGroup::AlphaOf(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.alpha;
    return true;
  });
  return alpha;
}

}  // namespace leapgrid
