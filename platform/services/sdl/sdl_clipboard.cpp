/*
 * Copies text to and from the system clipboard through SDL, logging a failed write and returning
 * an empty string when there is no text.
 */
#include "platform/services/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "platform/base/log.h"

namespace leapgrid {

void SdlClipboard::SetText(std::string_view text) {
  if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
    log::Error(std::string("clipboard: cannot be written: ") + SDL_GetError());
  }
}

std::string SdlClipboard::GetText() const {
  if (!SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  // SDL allocated this buffer, so SDL must free it.
  SDL_free(text);
  return out;
}

}  // namespace leapgrid
