// The level picture's frame that shows while a demonstration plays: a gold
// edge round the level, so a player tells a replay from their own run at a
// glance. The tutorial panel's showing and hiding (OnEnableAction) switch the
// frame's colour (ImageChangeColor) between none and gold.
#pragma once

namespace leapgrid {

class GameObject;
class ImageChangeColor;
class RectTransform;

// Built under `canvas` just below `sceneImage`; `tutorialPanel` is the
// panel shown during a replay.
ImageChangeColor& BuildReplayFrame(GameObject& canvas, RectTransform& sceneImage, GameObject& tutorialPanel);

}  // namespace leapgrid
