// Plays a level's demonstration record in the game's own main scene and hands
// what a player would see and hear to a sink: the picture of every other
// frame of the 60 Hz game (drawn by the game's renderer into memory, at the
// video's size in the portrait canvas) and the mixed sound of each frame.
//
// The demonstration runs as the in-level panel's demonstration button runs
// it: the level is opened, the cover closes over it, the record plays itself
// at the replay speed and the end-of-demonstration tip shows. The sink sees
// it from the moment the cover is closed until `tailSeconds` after the win.
//
// The record is played headless first: one that does not win is refused
// before anything is drawn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace leapgrid {

class MapData;
struct PixelImage;

namespace video {

class DemoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Demo {
  // A built-in level by its place in the campaign (0 = the first one), or
  std::optional<int> campaignIndex;
  // any level with its record, played as a found level.
  std::shared_ptr<MapData> level;
};

struct DemoOptions {
  int width = 360;
  int height = 640;
  // Must divide the game's 60 frames per second.
  int framesPerSecond = 30;
  int sampleRate = 44100;
  // The texts' language (a LocalizationTable name).
  std::string language = "Chinese";
  // How long the picture stays after the win (the end tip shows).
  double tailSeconds = 1.5;
  // Game seconds after which a demonstration that has not ended is refused.
  double maxSeconds = 180.0;
};

class DemoSink {
 public:
  virtual ~DemoSink() = default;
  // `frame` is width x height, RGBA.
  virtual void Picture(const PixelImage& frame) = 0;
  // Interleaved stereo, -1..1, `sampleRate` frames a second.
  virtual void Sound(const std::vector<float>& samples) = 0;
};

struct DemoSummary {
  int pictures = 0;
  // Steps of the character's run (the headless check's count).
  int32_t steps = 0;
};

// Throws DemoError for a level that cannot be had or built, a record that
// does not win it, or a demonstration that does not end.
DemoSummary RecordDemo(const Demo& demo, const DemoOptions& options, DemoSink& sink);

// The built-in level at that place with its record. Throws DemoError.
std::shared_ptr<MapData> CampaignLevel(int index);

}  // namespace video
}  // namespace leapgrid
