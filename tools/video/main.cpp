// leapgrid-video: makes tutorial videos. `render` plays a level's
// demonstration record in the game's own main scene, drawn offscreen by the
// game's renderer with its sound mixed in, and encodes it (H.264 and AAC in
// MP4); `probe` decodes video files through and tells what they hold.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "level/compress_string.h"
#include "level/map_data.h"
#include "platform/base/log.h"
#include "platform/render/pixel_image.h"
#include "platform/services/localization_table.h"
#include "tools/video/demo_recorder.h"
#include "tools/video/still_writer.h"
#include "tools/video/video_encoder.h"
#include "tools/video/video_probe.h"

namespace leapgrid::video {
namespace {

// The values of the `render` command as the command line gives them; Render() checks and converts
// those that are still text.
struct RenderOptions {
  // 0 means not given, as the option accepts positive numbers only.
  int campaign = 0;
  std::string level;
  std::string record;
  std::filesystem::path out;
  std::string size = "360x640";
  int framesPerSecond = 30;
  // Taken from the encoder's own settings, so the default shown in the help follows them.
  int quality = VideoSettings{}.quality;
  bool noSound = false;
  // A short code, turned into a LocalizationTable name by Render().
  std::string language = "zh";
  // Empty: no stills are written.
  std::filesystem::path stills;
};

// Into the encoder; with a stills folder also one PNG a second.
class EncoderSink final : public DemoSink {
 public:
  // The encoder is held by reference and must outlive the sink.
  EncoderSink(VideoEncoder& encoder, std::filesystem::path stills, int framesPerSecond)
      : encoder_(encoder), stills_(std::move(stills)), framesPerSecond_(framesPerSecond) {}
  void Picture(const PixelImage& frame) override {
    // At 30 pictures a second, pictures 0, 30 and 60 become 000.png, 001.png and 002.png.
    if (!stills_.empty() && pictures_ % framesPerSecond_ == 0) {
      WriteStill(frame, stills_ / fmt::format("{:03}.png", pictures_ / framesPerSecond_));
    }
    ++pictures_;
    encoder_.AddPicture(frame);
  }
  void Sound(const std::vector<float>& samples) override { encoder_.AddSound(samples); }

 private:
  VideoEncoder& encoder_;
  std::filesystem::path stills_;
  int framesPerSecond_;
  int pictures_ = 0;
};

// A level string and the tick text it is shown with; both read strictly.
std::shared_ptr<MapData> GivenLevel(const std::string& levelString, const std::string& ticks) {
  auto level = std::make_shared<MapData>();
  try {
    // Whatever the unpacking throws is turned into an error that names the option the text came
    // from.
    level->MapTildDatasFromStr(CompressString::GetDatasetByString(levelString, UnpackLimit::kLevelGrid));
  } catch (const std::exception& error) {
    throw DemoError(fmt::format("--level is not a level string: {}", error.what()));
  }
  level->mapRecord->tick = MapRecord::StrToTick(ticks);
  // Reading the text may accept more than the exact form, so the ticks are written out again and
  // must give the same text.
  if (MapRecord::TickToStr(level->mapRecord->tick) != ticks) {
    throw DemoError("--record must be a tick text: whole numbers joined by commas, e.g. 35,35,120");
  }
  return level;
}

// Checks the size and the level before it creates the stills folder or the encoder, so a wrong
// argument leaves nothing behind. After that the recorder drives the sink, and the file is
// finished once the whole demonstration is through.
void Render(const RenderOptions& options) {
  VideoSettings settings;
  char x = 0;
  char extra = 0;
  // Exactly three items must be read. "360x640" gives three; "360x640p" fills `extra` and gives
  // four; "360" gives one. "360*640" also gives three, which is why the separator is compared as
  // well.
  if (std::sscanf(options.size.c_str(), "%d%c%d%c", &settings.width, &x, &settings.height, &extra) != 3 || x != 'x' ||
      settings.width < 90 || settings.height < 160 || settings.width > 2160 || settings.height > 3840 ||
      settings.width % 2 != 0 || settings.height % 2 != 0) {
    throw DemoError("--size must be WIDTHxHEIGHT, even numbers from 90x160 to 2160x3840");
  }
  settings.framesPerSecond = options.framesPerSecond;
  settings.quality = options.quality;
  settings.sound = !options.noSound;

  Demo demo;
  // Level 1 on the command line is index 0 in the campaign.
  if (options.campaign > 0) {
    demo.campaignIndex = options.campaign - 1;
  } else {
    demo.level = GivenLevel(options.level, options.record);
  }
  DemoOptions demoOptions;
  // The recorder and the encoder must agree on size, picture rate and sample rate, so these are
  // copied from the one settings object.
  demoOptions.width = settings.width;
  demoOptions.height = settings.height;
  demoOptions.framesPerSecond = settings.framesPerSecond;
  demoOptions.sampleRate = settings.sampleRate;
  demoOptions.language =
      options.language == "en" ? std::string(LocalizationTable::kEnglish) : std::string(LocalizationTable::kChinese);

  // The level is dropped here; RecordDemo loads it again.
  if (demo.campaignIndex) CampaignLevel(*demo.campaignIndex);  // a bad number fails before the file is opened
  if (!options.stills.empty()) std::filesystem::create_directories(options.stills);
  // Declared before the sink that refers to it, so it is destroyed after it.
  VideoEncoder encoder(options.out, settings);
  EncoderSink sink(encoder, options.stills, settings.framesPerSecond);
  const DemoSummary summary = RecordDemo(demo, demoOptions, sink);
  // Must come before the summary, which reads the size of the finished file. If RecordDemo throws,
  // this is skipped and the output is not completed.
  encoder.Finish();
  // Adding 512 rounds to the nearest kB instead of down: 1,535 bytes print as 1 and 1,536 as 2.
  fmt::print("wrote {}: {}x{}, {} pictures ({:.2f} s) of a {}-step run, {} kB\n", options.out.string(),
             settings.width, settings.height, summary.pictures,
             static_cast<double>(summary.pictures) / settings.framesPerSecond, summary.steps,
             (std::filesystem::file_size(options.out) + 512) / 1024);
}

void PrintFacts(const std::filesystem::path& file) {
  const VideoFacts facts = ProbeVideo(file);
  std::string sound = "no sound";
  // An empty codec name stands for a file without sound. The division by the sample rate is done
  // only when there is a codec: 66,150 frames at 44100 Hz print as 1.50 s.
  if (!facts.soundCodec.empty()) {
    sound = fmt::format("{} {} Hz, {} channels, {:.2f} s, peak {:.2f}", facts.soundCodec, facts.sampleRate,
                        facts.channels, static_cast<double>(facts.soundFrames) / facts.sampleRate, facts.soundPeak);
  }
  fmt::print("{}: {} {}x{}, {:g} fps, {} pictures ({:.2f} s); {}\n", file.string(), facts.pictureCodec, facts.width,
             facts.height, facts.framesPerSecond, facts.pictures, facts.seconds(), sound);
}

}  // namespace
}  // namespace leapgrid::video

// Returns 0 on success, 1 when a command fails, and the parser's own code for a wrong command
// line.
int main(int argc, char** argv) {
  using namespace leapgrid::video;
  // The libraries' own chatter is not the tool's output; errors come as exceptions.
  leapgrid::log::SetEnabled(false);
  av_log_set_level(AV_LOG_ERROR);
  CLI::App app{
      "leapgrid-video: tutorial videos of Leapgrid's levels. `render` plays a level's demonstration record in the\n"
      "game itself (drawn offscreen by its software renderer, in the portrait layout, with its music and sounds)\n"
      "and writes it as an MP4 file (H.264 and AAC); `probe` decodes video files and tells what they hold.\n"
      "The same level, record and options give the same bytes (with the same FFmpeg and x264 libraries).",
      "leapgrid-video"};
  // Exactly one subcommand must be given, so a bare call is a parse error.
  app.require_subcommand(1);

  // The options write straight into this object while parsing, so it must live until parse()
  // returns. The callback holds a share of it as well.
  auto render = std::make_shared<RenderOptions>();
  CLI::App* renderCommand = app.add_subcommand("render", "Make the video of a level's demonstration");
  auto* campaign = renderCommand->add_option("--campaign", render->campaign,
                                             "The built-in level with this number (1 = the first), with its record")
                       ->check(CLI::PositiveNumber);
  auto* level = renderCommand->add_option("--level", render->level, "Any level string, played as a found level");
  auto* record = renderCommand->add_option("--record", render->record, "The tick text the --level is shown with");
  // --level and --record need each other, and --campaign shuts out --level. As --record cannot
  // stand without --level, it cannot be combined with --campaign either.
  level->needs(record);
  record->needs(level);
  campaign->excludes(level);
  renderCommand->add_option("--out", render->out, "The video file to write (replaced only once it is complete)")
      ->required();
  renderCommand->add_option("--size", render->size, "Picture size, WIDTHxHEIGHT, even (the game's portrait layout fits any)")->capture_default_str();
  // The allowed rates all divide 60, as RecordDemo demands: 12, for example, takes every fifth
  // frame.
  renderCommand->add_option("--fps", render->framesPerSecond, "Pictures a second (the game runs at 60)")
      ->capture_default_str()
      ->check(CLI::IsMember({10, 12, 15, 20, 30, 60}));
  renderCommand->add_option("--quality", render->quality, "H.264 constant quality, 0 (lossless) to 51 (worst)")
      ->capture_default_str()
      ->check(CLI::Range(0, 51));
  renderCommand->add_flag("--no-sound", render->noSound, "Pictures only");
  renderCommand->add_option("--stills", render->stills, "Also write the first picture of every second as a PNG file here");
  renderCommand->add_option("--language", render->language, "Language of the texts on screen")
      ->capture_default_str()
      ->check(CLI::IsMember({"zh", "en"}));
  // Runs inside parse(), so whatever Render() throws reaches the handlers at the end of main.
  renderCommand->callback([render, renderCommand] {
    // The rules between the options refuse wrong pairs but not the lack of both, so that is
    // checked here. A ValidationError is reported like any other mistake on the command line.
    if (renderCommand->count("--campaign") == 0 && renderCommand->count("--level") == 0) {
      throw CLI::ValidationError("render", "give --campaign N, or --level STR with --record TICKS");
    }
    Render(*render);
  });

  auto files = std::make_shared<std::vector<std::filesystem::path>>();
  CLI::App* probeCommand = app.add_subcommand("probe", "Decode video files through and print what they hold");
  probeCommand->add_option("files", *files, "Video files")->required();
  probeCommand->callback([files] {
    // The files are handled in the order given; an exception from one ends the command before the
    // rest.
    for (const auto& file : *files) PrintFacts(file);
  });

  try {
    // Parses the arguments and also runs the chosen command through its callback.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // ParseError is itself a std::exception, so it has to be caught first. A request for help
    // arrives this way too: exit() prints the text and returns 0 for it.
    return app.exit(error);
  } catch (const std::exception& error) {
    // Goes to stderr, apart from the facts and summaries printed on stdout.
    fmt::print(stderr, "leapgrid-video: {}\n", error.what());
    return 1;
  }
  return 0;
}
