// The main scene's clock check: a CheckNetTime object whose cheat event tells
// the player, once a run, that the device clock runs ahead of network time.
#pragma once

namespace leapgrid {

class GameObject;
class UiManager;

// Adds the "CheckNetTime" object under `root`.
void AddClockCheck(GameObject& root, UiManager& ui);

}  // namespace leapgrid
