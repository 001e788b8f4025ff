#include "play/play_statics.h"

#include "app/shared/game_tools.h"
#include "play/key.h"
#include "play/player.h"
#include "play/pool/object_pool_manager.h"
#include "play/portal.h"
#include "play/stop_ground.h"

namespace leapgrid {

void ResetPlayStatics() {
  Key::keyCount = 0;
  Key::onKeyCountChange.RemoveAll();
  StopGround::stopGrounds.clear();
  Portal::portalIndex = 0;
  Portal::onChangeSrpite.RemoveAll();
  Player::playerSpriteDic.clear();
  Player::changeRoleEvent.RemoveAll();
  ObjectPoolManager::Reset();
  GameTools::ResetPauseState();
  GameTools::ResetPhysicsBuffers();
}

}  // namespace leapgrid
