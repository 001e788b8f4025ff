#include "app/scene/online_services.h"

#include "app/online/check_promocode.h"
#include "app/online/get_online_player_count.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace leapgrid {

void AddOnlineServices(GameObject& root) {
  Scene& scene = root.scene();
  // The scene's application id: what the statistics server counts this game under.
  constexpr const char* kAppId = "1";
  scene.CreateGameObject("GetOnlinePlayerCount", &root.transform()).AddComponent<GetOnlinePlayerCount>().appId = kAppId;
  scene.CreateGameObject("CheckPromocode", &root.transform()).AddComponent<CheckPromocode>().appId = kAppId;
}

}  // namespace leapgrid
