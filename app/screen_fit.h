// Fits the game's portrait screen into the window and the UI into that
// screen, every frame.
//
// The screen is the window's drawable area kept between the shapes of a
// tall phone (9:21) and a tablet (3:4): a wider window gets black bars at
// the sides, a taller one above and below, so the phone layout is never
// stretched flat. Every root canvas and the UI camera get the screen's size,
// and on a screen wider than 9:16 the main canvas's scaler matches the
// height (the whole layout stays in view, centred, its backgrounds reaching
// the sides), otherwise the width.
#pragma once

namespace leapgrid {

class Engine;

struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Viewport&) const = default;
};

class ScreenFit {
 public:
  // Width over height of the widest and the tallest screen.
  static constexpr double kWidestAspect = 3.0 / 4.0;
  static constexpr double kTallestAspect = 9.0 / 21.0;

  explicit ScreenFit(Engine& engine) : engine_(&engine) {}
  // The screen inside a drawable area of that size, centred.
  static Viewport ScreenIn(int pixelWidth, int pixelHeight);
  // Gives the UI a screen of that size.
  void Apply(int pixelWidth, int pixelHeight);

  // The canvas scaler's match value for a screen of that size.
  static float MatchFor(int pixelWidth, int pixelHeight);

 private:
  Engine* engine_;
};

}  // namespace leapgrid
