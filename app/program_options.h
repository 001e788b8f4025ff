// The command line of `leapgrid`, the game.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace leapgrid {

struct ProgramOptions {
  enum class WindowMode { Saved, Windowed, FullScreen };

  std::filesystem::path dataDir;  // empty: the usual data folder
  // "zh", "en" or empty (the saved choice, else the system's language).
  std::string language;
  WindowMode windowMode = WindowMode::Saved;
  int windowWidth = 540;  // points
  int windowHeight = 960;
  // Print how long the frames took when the game ends.
  bool frameReport = false;

  // Screenshot mode: run `frames` frames on a manual clock, then write the
  // last one to `screenshot` and exit.
  std::filesystem::path screenshot;
  int frames = 0;
  std::filesystem::path inputScript;
  std::string level;  // a level string to play at once

  bool screenshotMode() const { return !screenshot.empty(); }
};

// Parses the command line. Returns the exit code when the program should end
// at once (after --help: 0; after a usage error, reported on `err`: 2).
std::optional<int> ParseProgramOptions(int argc, const char* const* argv, ProgramOptions& options, std::ostream& out,
                                       std::ostream& err);

// "Chinese" or "English" for a locale name such as "zh_CN.UTF-8" or "en_GB".
std::string LanguageOfLocale(const std::string& locale);
// The language the system asks for (LC_ALL, LC_MESSAGES, LANG in that order).
std::string SystemLanguage();

}  // namespace leapgrid
