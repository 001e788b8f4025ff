// The main scene's backend objects: "CloudManager" (plugged into game control
// and the UI manager as their backend) and the operator's console "Command",
// which watches the settings panel's redeem-code field for typed commands.
#pragma once

namespace leapgrid {

class CloudManager;
class GameControl;
class GameObject;
class UiManager;

// Adds both under `root`; call after the canvas is built.
CloudManager& AddCloudManager(GameObject& root, UiManager& ui, GameControl& control);

}  // namespace leapgrid
