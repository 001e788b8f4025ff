/*
 * Hands the host's requests on to the current character, and drops them when there is none or the
 * game state rules them out.
 */
#include "play/sim/sim_host.h"

#include "level/map_data.h"
#include "play/sim/player.h"
#include "play/sim/stop_ground.h"

namespace leapgrid {

void SimHost::SetPlayer(Player* newPlayer) {
  player = newPlayer;
  // Only ever switches the character's flag on; a host that is not painting leaves it as it was.
  if (isPaint && newPlayer) newPlayer->isPaint = true;
}

void SimHost::SetPlayerJump() {
  Player* character = player.Get();
  if (isGameEnd || !character || character->isStartMove || isPlayRecored) return;
  character->isJumpOnStart = true;
}

void SimHost::FlipGravity(bool isFlip) {
  Player* character = player.Get();
  if (isGameEnd || !character) return;
  character->FlipGravity(isFlip);
  StopGround::Flip(isFlip);
}

void SimHost::Jump() {
  Player* character = player.Get();
  if (!character || isPlayRecored) return;
  character->Jump();
}

std::shared_ptr<MapData> SimHost::ListedLevel(LevelType type, int32_t index) const {
  (void)type, (void)index;
  return nullptr;
}

}  // namespace leapgrid
