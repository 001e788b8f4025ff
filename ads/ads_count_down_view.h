// Builds the ad count-down panel on the main canvas, hidden: a title, the
// remaining seconds and a cancel button that gives the request up.
#pragma once

namespace leapgrid {

class AdsCountDownPanel;
class GameObject;
class UiManager;

AdsCountDownPanel& BuildAdsCountDownPanel(GameObject& canvas, UiManager& ui);

}  // namespace leapgrid
