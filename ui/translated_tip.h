// The tip most panels show: a Chinese UI text looked up in the translation
// table just before display, through the UI manager (nothing without one).
#pragma once

#include <functional>
#include <string>

namespace leapgrid {

// What the panels say when a level-server request brings no data, and when
// it fails (no connection, a server error).
inline constexpr const char* kNoDataTip = "没有数据";
inline constexpr const char* kFetchFailedTip = "获取数据失败";

// `onClosed` runs when the player closes the tip; `isPauseGame` pauses the
// game under "Tip" while it is up.
void ShowTranslatedTip(const std::string& term, std::function<void()> onClosed = {}, bool isPauseGame = false);

}  // namespace leapgrid
