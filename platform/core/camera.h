// An orthographic camera: conversions between world, viewport and screen
// coordinates, and a shake impulse.
//
// Coordinates. The camera looks down the view axis at its object's position
// (plus any shake); orthographicSize is half the visible height in world
// units and the visible width follows from the aspect of its pixel rectangle.
// Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top
// right of the camera's rectangle. Screen coordinates are pixels with the
// origin at the bottom left of the screen and y up; backends whose pointer
// reports y down convert before calling in. z passes through as the distance
// along the view axis (world z minus camera z), so a round trip keeps it.
// The camera object's rotation turns the view.
//
// Shake. GenerateImpulse starts a shake whose offset is a fixed function of
// the time since the impulse (two sine waves under a quadratic decay to zero
// over `shakeDuration`), so the same impulses at the same times shake the
// same way in every run. Impulses add up. The offset advances in LateUpdate
// on scaled time (a paused game holds still) and only moves the view, never
// the camera object.
#pragma once

#include <vector>

#include "platform/base/vector.h"
#include "platform/core/component.h"

namespace leapgrid {

class Scene;

// A rectangle in normalized screen coordinates.
struct ViewRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

class Camera : public Component {
 public:
  // The scene's main camera: the first active, enabled camera tagged
  // "MainCamera", else the first active, enabled camera; null if none.
  static Camera* Main(Scene& scene);

  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float halfHeight);
  // The screen the camera renders to, in pixels; set by the renderer (and tests).
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  const ViewRect& rect() const { return rect_; }
  void SetRect(ViewRect rect) { rect_ = rect; }
  // The camera rectangle in pixels.
  float pixelWidth() const { return rect_.width * static_cast<float>(screenWidth_); }
  float pixelHeight() const { return rect_.height * static_cast<float>(screenHeight_); }
  float aspect() const;

  // Where the view is centred: the object's position plus the shake.
  Vector3 viewPosition() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

  // Shake tuning: peak offset in world units per unit of force, length in
  // seconds and wave frequency in hertz.
  float shakeAmplitude = 0.15f;
  float shakeDuration = 0.3f;
  float shakeFrequency = 25.0f;

  void GenerateImpulse(float force = 1.0f);
  Vector2 shakeOffset() const { return shakeOffset_; }
  bool isShaking() const { return !impulses_.empty(); }

 protected:
  void LateUpdate() override;

 private:
  struct Impulse {
    float force;
    double elapsed;
  };
  Vector2 OffsetAt(const Impulse& impulse) const;

  float orthographicSize_ = 5.0f;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  ViewRect rect_;
  std::vector<Impulse> impulses_;
  Vector2 shakeOffset_;
};

}  // namespace leapgrid
