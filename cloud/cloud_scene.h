// The main scene's backend object "CloudManager", plugged into game control
// and the UI manager as their backend.
#pragma once

namespace leapgrid {

class CloudManager;
class GameControl;
class GameObject;
class UiManager;

// Adds it under `root`; call after the canvas is built.
CloudManager& AddCloudManager(GameObject& root, UiManager& ui, GameControl& control);

}  // namespace leapgrid
