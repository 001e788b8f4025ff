/*
 * Works out the screen's shape with two pure functions and applies a size to the UI with Apply.
 * Until game control exists, Apply resizes only the root canvases.
 */
#include "app/screen_fit.h"

#include <vector>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "play/game_control.h"

namespace leapgrid {

float ScreenFit::MatchFor(int pixelWidth, int pixelHeight) {
  // Cross-multiplying in 64 bits avoids rounding and overflow. Exactly 9:16, such as 1080 by 1920,
  // matches the width.
  return static_cast<long long>(pixelWidth) * 16 > static_cast<long long>(pixelHeight) * 9 ? 1.0f : 0.0f;
}

Viewport ScreenFit::ScreenIn(int pixelWidth, int pixelHeight) {
  Viewport view{0, 0, pixelWidth, pixelHeight};
  if (pixelWidth <= 0 || pixelHeight <= 0) return view;
  const double aspect = static_cast<double>(pixelWidth) / pixelHeight;
  // A 1600 by 1200 area gives width 900 and x = 350; 1080 by 2700 gives height 2520 and y = 90.
  if (aspect > kWidestAspect) view.width = static_cast<int>(pixelHeight * kWidestAspect + 0.5);
  if (aspect < kTallestAspect) view.height = static_cast<int>(pixelWidth / kTallestAspect + 0.5);
  view.x = (pixelWidth - view.width) / 2;
  view.y = (pixelHeight - view.height) / 2;
  return view;
}

void ScreenFit::Apply(int pixelWidth, int pixelHeight) {
  // An empty area leaves the previous sizes in place.
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  std::vector<Canvas*> canvases;
  Canvas::GetRootCanvases(*engine_, canvases);
  for (Canvas* canvas : canvases) canvas->SetScreenSize(pixelWidth, pixelHeight);
  if (GameControl* control = GameControl::Instance) {
    if (Camera* camera = control->uiCamera.Get()) camera->SetScreenSize(pixelWidth, pixelHeight);
    if (CanvasScaler* scaler = control->canvasScaler.Get()) scaler->matchWidthOrHeight = MatchFor(pixelWidth, pixelHeight);
  }
}

}  // namespace leapgrid
