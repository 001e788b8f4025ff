// The house ad network's creatives drawn on the game's canvas: a full-screen
// view (rewarded and interstitial) with a close button and a button that
// opens what it promotes, locked while the creative's seconds count down on
// it (ButtonEnableDelay), and a bottom banner strip that opens it when
// pressed, with its own close button.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Button;
class Text;

// One creative as the statistics server sends it: a level or a collection of
// the level server to promote, and the seconds it runs before it pays.
struct HouseAdCreative {
  std::string id;
  std::string kind;  // "level" or "collection"
  int64_t targetId = 0;
  std::string title;
  std::string creator;
  int64_t likes = 0;
  double seconds = 0.0;
};

// Reads the server's JSON answer; nullopt for anything else.
std::optional<HouseAdCreative> ParseHouseAdCreative(const std::string& text);

struct HouseAdView {
  ObjectHandle root;
  Handle<Button> close;
  Handle<Button> open;
};

// Built as the last child of `canvas`, so it covers everything.
HouseAdView BuildFullScreenAdView(GameObject& canvas, const HouseAdCreative& creative);
HouseAdView BuildBannerAdView(GameObject& canvas, const HouseAdCreative& creative);

}  // namespace leapgrid
