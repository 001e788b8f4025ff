#include "play/play_statics.h"

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/services/application.h"
#include "play/sim/sim_statics.h"

namespace leapgrid {

void ResetPlayStatics() {
  ResetSimStatics();
  GameTools::ResetPauseState();
  GameTools::ResetPhysicsBuffers();
}

void ResetForThrowAwayRun(const std::filesystem::path& saveFolder) {
  ResetPlayStatics();
  Application::ResetForTests();
  OpenThrowAwaySave(saveFolder);
}

void OpenThrowAwaySave(const std::filesystem::path& saveFolder) {
  GameDataManager::ResetStore(saveFolder);
  // Nobody guards a save that is thrown away: its key need not be slow to guess.
  GameDataManager::settings.kdfIterations = 1;
}

}  // namespace leapgrid
