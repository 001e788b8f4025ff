/*
 * Returns static members to zero or empty, listeners included, because a callback left from an
 * earlier engine could still point at a destroyed component.
 */
#include "play/sim/sim_statics.h"

#include "play/pool/object_pool_manager.h"
#include "play/sim/key.h"
#include "play/sim/player.h"
#include "play/sim/portal.h"
#include "play/sim/stop_ground.h"

namespace leapgrid {

void ResetSimStatics() {
  Key::keyCount = 0;
  Key::onKeyCountChange.RemoveAll();
  StopGround::stopGrounds.clear();
  Portal::onChangeSrpite.RemoveAll();
  Player::playerSpriteDic.clear();
  Player::changeRoleEvent.RemoveAll();
  ObjectPoolManager::Reset();
}

}  // namespace leapgrid
