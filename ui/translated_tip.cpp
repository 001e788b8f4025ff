/*
 * Passes an empty title; when no UiManager instance exists it returns without ever running
 * onClosed.
 */
#include "ui/translated_tip.h"

#include "app/shared/game_tools.h"
#include "ui/ui_manager.h"

namespace leapgrid {

void ShowTranslatedTip(const std::string& term, std::function<void()> onClosed, bool isPauseGame) {
  if (UiManager* ui = UiManager::Instance) ui->ShowTips(GameTools::GetTranslation(term), {}, std::move(onClosed), isPauseGame);
}

}  // namespace leapgrid
