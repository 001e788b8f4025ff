// Fits the UI to the window every frame: every root canvas and the UI camera
// get the drawable size, and on a screen wider than the 9:16 phone layout the
// main canvas's scaler matches the height (so the whole layout stays in
// view, centred, with the backgrounds reaching the sides), otherwise the
// width.
#pragma once

namespace leapgrid {

class Engine;

class ScreenFit {
 public:
  explicit ScreenFit(Engine& engine) : engine_(&engine) {}
  void Apply(int pixelWidth, int pixelHeight);

  // The canvas scaler's match value for a screen of that size.
  static float MatchFor(int pixelWidth, int pixelHeight);

 private:
  Engine* engine_;
};

}  // namespace leapgrid
