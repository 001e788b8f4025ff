// Builds the in-level panel (ScenePanel) on the main canvas, hidden: skip,
// replay (with its lock), favourite and comment buttons in a row under the
// level picture, the hint pointing at the replay button and the level id.
// The replay's back button is the tutorial panel's.
#pragma once

namespace leapgrid {

class GameObject;
class ScenePanel;
class UiManager;

ScenePanel& BuildScenePanel(GameObject& canvas, UiManager& ui);

}  // namespace leapgrid
