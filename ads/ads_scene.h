// The main scene's ads objects: the channel, analytics, the ad policy with its
// count-down panel (drawn over everything) and the ad mediator. Game control
// gets the ad policy as its AdPolicyPort.
#pragma once

namespace leapgrid {

class AdNetwork;
class AnalyticsSink;
class GameControl;
class GameObject;
class UiManager;

struct AdsServices {
  // The ad network and the analytics service the game uses; null ones are
  // left out (no video ever loads: the count-down fallback pays instead).
  AdNetwork* network = nullptr;
  AnalyticsSink* analytics = nullptr;
};

// Adds the objects under `root`, the count-down panel as the last child of
// `canvas`.
void AddAds(GameObject& root, GameObject& canvas, UiManager& ui, GameControl& control, const AdsServices& services);

}  // namespace leapgrid
