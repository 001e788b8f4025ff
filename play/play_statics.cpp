#include "play/play_statics.h"

#include "app/shared/game_tools.h"
#include "play/sim/sim_statics.h"

namespace leapgrid {

void ResetPlayStatics() {
  ResetSimStatics();
  GameTools::ResetPauseState();
  GameTools::ResetPhysicsBuffers();
}

}  // namespace leapgrid
