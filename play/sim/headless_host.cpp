/*
 * Win raises isGameEnd before hiding the character, and skips the hiding when none exists.
 */
#include "play/sim/headless_host.h"

#include "platform/core/game_object.h"
#include "play/sim/player.h"

namespace leapgrid {

void HeadlessHost::Win() {
  isGameEnd = true;
  if (Player* character = player.Get()) character->gameObject().SetActive(false);
}

}  // namespace leapgrid
