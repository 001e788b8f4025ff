/*
 * Answers what the canvas groups on and above an object allow it, by climbing the parent chain and
 * folding the enabled groups into one result. CanvasGroup's static functions share one walk,
 * ForEachGroup, and differ in what they collect and when they stop. CanvasGroupChain answers the
 * interaction question from a cached list instead, so its loop must keep the same stopping rule.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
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
    // Tested after the component loop, so further groups on the same object still count when one
    // of them ignores its parents.
    if (stop) return;
  }
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Overwriting is enough: the walk goes on only while this is true, so the first false is
    // final.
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
    // Never stops early, as every factor counts: 0.5 under 0.5 gives 0.25.
    return true;
  });
  return alpha;
}

bool CanvasGroupChain::AllowsInteraction(const GameObject& object) {
  const uint64_t version = object.scene().hierarchyVersion();
  if (version != version_) {
    links_.clear();
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
      const GameObject& o = t->gameObject();
      const size_t before = links_.size();
      for (int i = 0; i < o.componentCount(); ++i) {
        auto* group = dynamic_cast<const CanvasGroup*>(&o.componentAt(i));
        if (group && group->enabled()) links_.push_back({group, false});
      }
      // The flat list loses the boundary between objects, which the stopping rule needs.
      if (links_.size() > before) links_.back().lastOfItsObject = true;
    }
    version_ = version;
  }
  // The same rule as ForEachGroup above.
  bool stop = false;
  for (const Link& link : links_) {
    if (!link.group->interactable) return false;
    if (link.group->ignoreParentGroups) stop = true;
    if (stop && link.lastOfItsObject) return true;
  }
  return true;
}

}  // namespace leapgrid
