// Builds the ad count-down panel on the main canvas, hidden, with the
// offline ad policy on it, and makes that policy game control's.
#pragma once

namespace leapgrid {

class GameControl;
class GameObject;
class UiManager;

void BuildAdsCountDownPanel(GameObject& canvas, UiManager& ui, GameControl& control);

}  // namespace leapgrid
