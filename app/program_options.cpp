/*
 * Turns the command line into ProgramOptions and maps locale settings to a language name. Parsing
 * declares the options, lets CLI11 check them, then checks by hand what spans several options or
 * has its own format. An empty result means go on; a number is the exit code, 0 for help and 2 for
 * bad usage. Option values are written along the way, so they are complete only when the result is
 * empty.
 */
#include "app/program_options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <ostream>

namespace leapgrid {

std::optional<int> ParseProgramOptions(int argc, const char* const* argv, ProgramOptions& options, std::ostream& out,
                                       std::ostream& err) {
  CLI::App app{
      "Leapgrid: a trap-platformer of 16x16 levels made by its players. Jump with a tap, a click, Space, Up, W or a\n"
      "controller's A; Enter confirms, Esc goes back, Tab and the arrows move between buttons, F11 toggles full\n"
      "screen.",
      "leapgrid"};
  app.add_option("--data-dir", options.dataDir, "Folder of the save file and preferences (default: LEAPGRID_DATA_DIR, "
                                                "else $XDG_DATA_HOME/leapgrid, else ~/.local/share/leapgrid)");
  app.add_option("--language", options.language, "Language of the texts, kept as the player's choice (default: the saved choice, else the system's)")
      ->check(CLI::IsMember({"zh", "en"}));
  bool windowedFlag = false;
  bool fullScreenFlag = false;
  auto* windowed = app.add_flag("--windowed", windowedFlag, std::string("Start in a window"));
  auto* fullScreen = app.add_flag("--fullscreen", fullScreenFlag, std::string("Start full screen"));
  // Giving both is a parse error, so at most one of the two assignments to windowMode below takes
  // effect.
  windowed->excludes(fullScreen);
  std::string size;
  app.add_option("--window-size", size, "Window size in points, WIDTHxHEIGHT (default 540x960)");
  app.add_flag("--frame-report", options.frameReport,
               "When the game ends, print how many frames ran, the longest one and when it came, the 99th percentile\n"
               "and how many took longer than 50 ms (each frame's own work, without the wait for the next one):\n"
               "one line for the start (logo, loading, the main scene's first frames), one for the game after it");
  app.add_option("--screenshot", options.screenshot,
                 "Test mode: run --frames frames on a steady 60 Hz clock, write the last one to this PNG file, exit");
  // The range is checked only when the option is given, which is why a missing value is tested for
  // after parsing.
  app.add_option("--frames", options.frames, "Frames to run in test mode")->check(CLI::Range(1, 1000000));
  app.add_option("--input", options.inputScript,
                 "Test mode: a script of timed input, one \"FRAME tap|click|press|move|release X Y\", \"FRAME key NAME\",\n"
                 "\"FRAME pad BUTTON\", \"FRAME text WORD\" (typed into the focused field), \"FRAME wheel X Y LINES\"\n"
                 "(the mouse wheel, LINES positive away from the player) or \"FRAME clipboard WORD\" (WORD put on the\n"
                 "clipboard, as another program would) a line; X and Y are fractions of the window from its top-left\n"
                 "corner");
  app.add_option("--level", options.level, "Test mode: play this level string at once");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it must be caught first, or asking for help would
    // end with code 2.
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    err << "leapgrid: " << error.what() << "\n";
    return 2;
  }
  // With neither flag, windowMode keeps the value it came in with.
  if (windowedFlag) options.windowMode = ProgramOptions::WindowMode::Windowed;
  if (fullScreenFlag) options.windowMode = ProgramOptions::WindowMode::FullScreen;
  if (!size.empty()) {
    int w = 0;
    int h = 0;
    char x = 0;
    char extra = 0;
    // The fourth conversion catches trailing text: "540x960" converts 3 items, "540x960px" 4 and
    // "540" only 1. The limits 180 and 8192 are themselves allowed.
    if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 180 || h < 180 || w > 8192 ||
        h > 8192) {
      err << "leapgrid: --window-size must be WIDTHxHEIGHT, each from 180 to 8192\n";
      return 2;
    }
    options.windowWidth = w;
    options.windowHeight = h;
  }
  if (options.screenshotMode() && options.frames <= 0) {
    err << "leapgrid: --screenshot needs --frames\n";
    return 2;
  }
  // Refused rather than ignored, so a forgotten --screenshot does not start a normal game.
  if (!options.screenshotMode() && (options.frames > 0 || !options.inputScript.empty() || !options.level.empty())) {
    err << "leapgrid: --frames, --input and --level belong to the test mode (--screenshot FILE)\n";
    return 2;
  }
  return std::nullopt;
}

// Only the start is compared: "zh_CN.UTF-8" and plain "zh" both give "Chinese", and everything
// else falls to "English".
std::string LanguageOfLocale(const std::string& locale) { return locale.rfind("zh", 0) == 0 ? "Chinese" : "English"; }

std::string SystemLanguage() {
  // The first usable variable decides. With LC_ALL=C, LC_MESSAGES unset and LANG=zh_CN.UTF-8, the
  // first two are passed over and LANG gives "Chinese".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value && std::string(value) != "C" && std::string(value) != "POSIX") return LanguageOfLocale(value);
  }
  return "English";
}

}  // namespace leapgrid
