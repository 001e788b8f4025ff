/*
 * Puts the quit steps in the tip's close callback, which looks the manager up again because it may
 * be gone by then.
 */
#include "ui/quit_tip.h"

#include "app/shared/game_tools.h"
#include "platform/services/application.h"
#include "ui/ui_manager.h"

namespace leapgrid {

void ShowQuitTip(const std::string& text) {
  UiManager* ui = UiManager::Instance;
  if (!ui) return;
  ui->ShowTips(text, {}, [] {
    Application::Quit();
    GameTools::GamePause(kQuitReason);
    if (UiManager* current = UiManager::Instance) current->StopTouch(kQuitReason);
  }, true);
}

}  // namespace leapgrid
