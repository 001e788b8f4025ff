// Settings that apply to a whole subtree: its alpha, whether its widgets
// react, and whether it catches the pointer at all.
//
// Groups combine down the hierarchy: alphas multiply, and a subtree is
// interactable or blocks raycasts only while every group above it allows it,
// up to and including the first group with ignoreParentGroups. A group
// whose component is disabled has no effect.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"

namespace leapgrid {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  // False: the pointer passes through this subtree to what is below.
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // What the groups on and above `object` allow.
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);
  static float AlphaOf(const GameObject& object);
};

// CanvasGroup::AllowsInteraction for one object that asks every frame (a
// selectable): the groups above it are looked up again only when the scene's
// hierarchy version changes, their settings are read on every call. A copy
// starts empty.
class CanvasGroupChain {
 public:
  CanvasGroupChain() = default;
  CanvasGroupChain(const CanvasGroupChain&) {}
  CanvasGroupChain& operator=(const CanvasGroupChain&) = delete;

  bool AllowsInteraction(const GameObject& object);

 private:
  struct Link {
    const CanvasGroup* group;
    bool lastOfItsObject;
  };
  uint64_t version_ = 0;
  std::vector<Link> links_;  // enabled groups, the object's first, then upwards
};

}  // namespace leapgrid
