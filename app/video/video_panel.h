// The main scene's tutorial video panel: a full-screen black backdrop with
// the video's picture (kept in shape), a loading picture until the video
// starts, and a close button, carrying the
// VideoPlayer and the VideoPlayControl. It is game control's
// videoPlayControl object: the start screen's video button shows it, which
// plays the next video; the end of the video or a failure hides it again,
// a failure with the tip kNoVideoTip.
//
// It sits above the touch blocker (the video holds the touch lock while it
// plays, and its close button must still be pressed) and below the tips.
#pragma once

namespace leapgrid {

class GameControl;
class UiManager;
class VideoPlayControl;

inline constexpr const char* kVideoPanelName = "VideoPanel";
inline constexpr const char* kNoVideoTip = "获取数据失败";

// Adds the panel to the scene's canvas, hidden, and points game control at
// it (videoPlayControl, tutorialVideo).
VideoPlayControl& AddVideoPanel(UiManager& ui, GameControl& control);

}  // namespace leapgrid
