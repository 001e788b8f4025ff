// The tip that ends the run: it pauses the game while it shows, and closing it
// quits the app, pausing under "Quit" and taking the touch lock "Quit" so
// nothing runs on in the frames before the app is gone.
#pragma once

#include <string>

namespace leapgrid {

inline constexpr const char* kQuitReason = "Quit";

// `text` as it is shown (already translated). Nothing without a UI manager.
void ShowQuitTip(const std::string& text);

}  // namespace leapgrid
