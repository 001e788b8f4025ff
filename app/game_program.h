// The game program: opens the window, shows the logo while the main scene
// loads, then runs the main scene until the player quits. In the screenshot
// mode it runs a fixed number of frames on a steady 60 Hz clock, taking the
// input script's events at their frames, writes the last frame as a PNG and
// ends.
//
// Failures before play (no display, a missing or damaged picture, sound or
// font) are one message on `err` naming what is wrong and a non-zero exit;
// the save file is not touched, because the main scene (which loads it) is
// only built after everything else has loaded.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/program_options.h"

namespace leapgrid {

// The CJK font the texts are drawn with (Debian's fonts-wqy-microhei);
// LEAPGRID_FONT names another file.
inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// The font file in use: LEAPGRID_FONT when set, else kDefaultFontFile.
std::filesystem::path GameFontFile();

// Plays a level string at once as a found level, with the in-level row of
// buttons as a level started from a panel has (the screenshot mode's
// --level). False, with the reason on `err`, when it cannot be read.
bool StartLevelString(const std::string& levelString, std::ostream& err);

// Runs the game; returns the process's exit code.
int RunGame(const ProgramOptions& options, std::ostream& out, std::ostream& err);

}  // namespace leapgrid
