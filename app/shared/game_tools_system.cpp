/*
 * Passes text and links on to the clipboard and application services; a copied text is also
 * written in full to the info log.
 */
#include <string>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/services/application.h"
#include "platform/services/clipboard.h"

namespace leapgrid {

void GameTools::CopyString(std::string_view text) {
  Clipboard::SetText(text);
  log::Info("CopyString: " + std::string(text));
}

std::string GameTools::PasteString() { return Clipboard::GetText(); }

void GameTools::OpenURL(std::string_view url) { Application::OpenURL(url); }

}  // namespace leapgrid
