/*
 * Creates the two clients as children of the root and gives both the same application id, then
 * hands the code check to the redeem field.
 */
#include "app/scene/online_services.h"

#include "app/online/check_promocode.h"
#include "app/online/get_online_player_count.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "ui/settings/redeem_code.h"

namespace leapgrid {

void AddOnlineServices(GameObject& root) {
  Scene& scene = root.scene();
  // The scene's application id: what the statistics server counts this game under.
  constexpr const char* kAppId = "1";
  scene.CreateGameObject("GetOnlinePlayerCount", &root.transform()).AddComponent<GetOnlinePlayerCount>().appId = kAppId;
  CheckPromocode& check = scene.CreateGameObject("CheckPromocode", &root.transform()).AddComponent<CheckPromocode>();
  check.appId = kAppId;
  // Inactive objects are searched too; without a redeem field the check stays unconnected.
  if (RedeemCode* redeem = scene.FindObjectOfType<RedeemCode>(true)) redeem->checker = &check;
}

}  // namespace leapgrid
