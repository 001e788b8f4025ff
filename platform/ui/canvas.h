// The root of a UI tree: where its rectangle sits and how big it is.
//
// Render modes:
//   - ScreenSpaceOverlay: the canvas covers the screen and its world units
//     are screen pixels (world point = screen point), drawn over everything.
//   - ScreenSpaceCamera: the canvas covers `worldCamera`'s view,
//     `planeDistance` in front of it; pointer positions go through that
//     camera. Without a camera it behaves as an overlay.
//   - WorldSpace: the canvas is an object of the world; its RectTransform is
//     set by the scene and pointer positions go through `worldCamera` (or
//     the scene's main camera).
//
// For the two screen modes the canvas sizes and places its own RectTransform
// at every layout step: its size is the screen (or camera rectangle) divided
// by scaleFactor, and its scale makes that fill the screen. An overlay's
// screen is the canvas's own SetScreenSize (1080 x 1920 until set; the
// program sets the window's size); a camera canvas takes its camera's
// (worldCamera, else the scene's main camera, both set by the renderer),
// falling back to its own. A CanvasScaler on the same object sets
// scaleFactor.
//
// Only root canvases (no Canvas above them) are laid out and hit-tested as
// canvases; a Canvas nested inside another is drawn as part of its parent.
// Drawing order within a canvas is the hierarchy's: a parent before its
// children, earlier siblings before later ones, so later ones are on top.
// Between root canvases, overlays are on top of camera and world canvases;
// within those groups a higher sortingOrder is on top, then the one later
// in the hierarchy.
#pragma once

#include <vector>

#include "platform/base/vector.h"
#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Engine;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  Camera* worldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance) { planeDistance_ = distance; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Canvas units per screen pixel are 1 / scaleFactor. Never below 0.01.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);

  // The screen size used when no camera gives one.
  void SetScreenSize(int width, int height);
  // Width and height in pixels of the screen this canvas covers.
  Vector2 screenSize() const;

  // True when no Canvas is above this one.
  bool isRootCanvas() const;
  // The top-most Canvas of this tree (itself when it is the root).
  Canvas* rootCanvas() const;
  // The camera that pointer positions pass through: null for an overlay.
  Camera* eventCamera() const;

  // One layout step for this root canvas: UpdatePlacement, then every
  // active RectTransform and layout group below it, top-down.
  void UpdateLayout();
  // For a root canvas in a screen mode: applies the scaler and sizes and
  // places the canvas's own RectTransform. Nothing otherwise.
  void UpdatePlacement();

  // Lays out every active root canvas of every scene of `engine`.
  static void ForceUpdateCanvases(Engine& engine);
  // Active, enabled root canvases of `engine`, bottom-most first (the order
  // they are drawn in).
  static void GetRootCanvases(Engine& engine, std::vector<Canvas*>& out);

  void OnCloned(const CloneMap& map) override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  int sortingOrder_ = 0;
  float scaleFactor_ = 1.0f;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
};

// The Canvas an object belongs to: the nearest one on it or above it, or null.
Canvas* FindCanvas(const GameObject& object);

// Lays out the subtree at `root` at once (its layout groups included), the
// way a scene builder asks for positions before the first frame.
void ForceRebuildLayoutImmediate(RectTransform& root);

}  // namespace leapgrid
