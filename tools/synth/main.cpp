// leapgrid-synth: makes every sound of the game from the recipes in this
// folder and writes them as 16-bit mono PCM WAV files (content/audio). The
// noise is seeded, so the files come out the same byte for byte every time.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "platform/services/content_root.h"
#include "tools/synth/clip.h"
#include "tools/synth/clip_stats.h"
#include "tools/synth/wav_file.h"

namespace leapgrid::synth {
namespace {

std::vector<Clip> AllClips() {
  std::vector<Clip> clips = MakeEffects();
  // Elements are moved out of the temporary vector, which lives until the loop ends, so the long
  // sample buffers are not copied.
  for (Clip& music : MakeMusic()) clips.push_back(std::move(music));
  return clips;
}

// Both modes render and encode every clip the same way and part only at the file. Checking counts
// differences and goes on, so one run reports them all; writing stops at the first failure and
// leaves the files already written.
int Write(const std::filesystem::path& dir, bool checkOnly) {
  int faults = 0;
  for (const Clip& clip : AllClips()) {
    const std::vector<int16_t> samples = Master(clip.samples, clip.loudnessDb, kPeakLimitDb);
    const std::string bytes = EncodeWav(samples, kSampleRate);
    const std::filesystem::path file = dir / (clip.name + ".wav");
    const ClipStats stats = Measure(samples, kSampleRate);
    std::string state = "written";
    if (checkOnly) {
      std::ifstream in(file, std::ios::binary);
      // A missing file reads as an empty string and so counts as different.
      const std::string old((std::istreambuf_iterator<char>(in)), {});
      state = old == bytes ? "same" : "DIFFERS";
      if (old != bytes) ++faults;
    } else {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << bytes;
      // Also catches a file that could not be opened, as that leaves the stream failed.
      if (!out) {
        fmt::print(stderr, "leapgrid-synth: {}: cannot be written\n", file.string());
        return 1;
      }
    }
    fmt::print("{:<14} {:6.2f} s  peak {:6.1f} dB  rms {:6.1f} dB  {}\n", clip.name, stats.seconds, stats.peakDb,
               stats.rmsDb, state);
  }
  if (faults > 0) {
    fmt::print(stderr, "leapgrid-synth: {} files differ from their recipes (run leapgrid-synth write)\n", faults);
    return 1;
  }
  return 0;
}

int List() {
  // Names come with the clips, so listing renders all the audio too.
  for (const Clip& clip : AllClips()) fmt::print("{:<14} {}\n", clip.name, clip.what);
  return 0;
}

}  // namespace
}  // namespace leapgrid::synth

int main(int argc, char** argv) {
  using namespace leapgrid;
  CLI::App app{"leapgrid-synth: the game's sound effects and music, made from recipes"};
  // Exactly one subcommand must be given, so the last return is reached only after an exception.
  app.require_subcommand(1);
  // Set before the option is added, because capture_default_str takes the value held at that
  // moment for the help text.
  std::string dir = (ContentRoot() / "audio").string();
  app.add_option("--out", dir, "the audio folder")->capture_default_str();
  auto* write = app.add_subcommand("write", "write every clip as <name>.wav and print its length and levels");
  auto* check = app.add_subcommand("check", "compare the files with what the recipes make now (exit 1 when one differs)");
  auto* list = app.add_subcommand("list", "name and describe every clip");
  CLI11_PARSE(app, argc, argv);
  try {
    if (list->parsed()) return synth::List();
    if (write->parsed()) {
      std::error_code error;
      // The error is not looked at here: without the folder, Write fails on its first file and
      // reports it.
      std::filesystem::create_directories(dir, error);
      return synth::Write(dir, false);
    }
    if (check->parsed()) return synth::Write(dir, true);
  } catch (const std::exception& error) {
    // A bad token in a score ends here, as its std::invalid_argument is passed up through the
    // rendering.
    fmt::print(stderr, "leapgrid-synth: {}\n", error.what());
  }
  return 1;
}
