/*
 * Builds the ads part of the main scene: it places the ads components under the root, hands them
 * the two services, and connects the ad policy to game control and to its count-down panel.
 */
#include "ads/ads_scene.h"

#include "ads/ad_mediator.h"
#include "ads/ads_count_down_panel.h"
#include "ads/ads_count_down_view.h"
#include "ads/ads_manager.h"
#include "ads/analytics_manager.h"
#include "ads/channel_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "play/game_control.h"
#include "ui/ui_manager.h"

namespace leapgrid {

void AddAds(GameObject& root, GameObject& canvas, UiManager& ui, GameControl& control, const AdsServices& services) {
  Scene& scene = root.scene();
  scene.CreateGameObject("ChannelManager", &root.transform()).AddComponent<ChannelManager>();
  // A null service is passed on as it is, since AnalyticsManager checks its sink before using it.
  scene.CreateGameObject("AnalyticsManager", &root.transform()).AddComponent<AnalyticsManager>().sink =
      services.analytics;
  AdsManager& ads = scene.CreateGameObject("AdsManager", &root.transform()).AddComponent<AdsManager>();
  scene.CreateGameObject("AdMediator", &root.transform()).AddComponent<AdMediator>().network = services.network;
  control.adPolicy = &ads;

  ads.countDownPanel = &BuildAdsCountDownPanel(canvas, ui);
}

}  // namespace leapgrid
