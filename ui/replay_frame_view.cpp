/*
 * Builds a plain picture behind the level image and lets the tutorial panel's enable and disable
 * hooks pick its colour by index.
 */
#include "ui/replay_frame_view.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_object.h"
#include "ui/ui_builder.h"
#include "ui/widgets/small_widgets.h"

namespace leapgrid {

using namespace ui_build;

namespace {

constexpr float kEdge = 14.0f;  // canvas units beyond the level picture on each side
constexpr int kPlayColour = 0;
constexpr int kReplayColour = 1;

}  // namespace

ImageChangeColor& BuildReplayFrame(GameObject& canvas, RectTransform& sceneImage, GameObject& tutorialPanel) {
  // The edge counts twice per axis, so a 600 by 800 level picture gets a 628 by 828 frame.
  const Vector2 size = sceneImage.sizeDelta() + Vector2(2.0f * kEdge, 2.0f * kEdge);
  GameObject& frame = Child(canvas, "ReplayFrame", size, sceneImage.anchoredPosition());
  // Taking the level picture's index moves that picture one place up, so it draws over the frame
  // and leaves only the rim visible.
  frame.transform().SetSiblingIndex(sceneImage.transform().GetSiblingIndex());
  Image& edge = Picture(frame, "");
  edge.SetRaycastTarget(false);
  auto& colours = frame.AddComponent<ImageChangeColor>();
  // The order must match kPlayColour and kReplayColour; the first entry has zero alpha.
  colours.colors = {Color(0.0f, 0.0f, 0.0f, 0.0f), Color(1.0f, 0.78f, 0.2f, 1.0f)};
  colours.image = &edge;
  colours.ChangeColor(kPlayColour);

  auto& hooks = tutorialPanel.AddComponent<OnEnableAction>();
  // The hooks hold a handle, so a panel that outlives the frame finds null.
  Handle<ImageChangeColor> target(&colours);
  hooks.onEnable.Add([target] {
    if (ImageChangeColor* c = target.Get()) c->ChangeColor(kReplayColour);
  });
  hooks.onDisable.Add([target] {
    if (ImageChangeColor* c = target.Get()) c->ChangeColor(kPlayColour);
  });
  return colours;
}

}  // namespace leapgrid
