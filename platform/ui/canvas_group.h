// Settings that apply to a whole subtree: its alpha, whether its widgets
// react, and whether it catches the pointer at all.
//
// Groups combine down the hierarchy: alphas multiply, and a subtree is
// interactable or blocks raycasts only while every group above it allows it,
// up to and including the first group with ignoreParentGroups. A group
// whose component is disabled has no effect.
#pragma once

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

}  // namespace leapgrid
