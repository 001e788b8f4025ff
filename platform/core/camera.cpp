/*
 * Finds the scene's camera, converts points between spaces and runs the shake. World and screen
 * meet in viewport space, where each conversion has an exact counterpart that undoes its steps in
 * reverse order. LateUpdate sums the live impulses into shakeOffset_, and viewPosition adds that
 * to the object's position, so both world conversions follow the shake.
 */
#include "platform/core/camera.h"

#include <cmath>

#include "platform/core/assert.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace leapgrid {

Camera* Camera::Main(Scene& scene) {
  Camera* fallback = nullptr;
  for (size_t i = 0; i < scene.objectCount(); ++i) {
    GameObject& o = scene.objectAt(i);
    if (!o.activeInHierarchy()) continue;
    Camera* c = o.GetComponent<Camera>();
    if (!c || !c->enabled()) continue;
    if (o.CompareTag("MainCamera")) return c;
    // Remembers the first untagged candidate but keeps scanning, because a tagged camera later in
    // the scene still wins.
    if (!fallback) fallback = c;
  }
  return fallback;
}

void Camera::SetOrthographicSize(float halfHeight) {
  LEAPGRID_ASSERT(halfHeight > 0.0f, "orthographic size must be positive");
  orthographicSize_ = halfHeight;
}

void Camera::SetScreenSize(int width, int height) {
  LEAPGRID_ASSERT(width > 0 && height > 0, "screen size must be positive");
  screenWidth_ = width;
  screenHeight_ = height;
}

float Camera::aspect() const { return pixelWidth() / pixelHeight(); }

Vector3 Camera::viewPosition() const {
  Vector3 p = transform().position();
  return {p.x + shakeOffset_.x, p.y + shakeOffset_.y, p.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 eye = viewPosition();
  // Turning by the negative rotation undoes the camera's own turn, so the scaling below works
  // along the view's axes. With size 8 and aspect 0.5625 the half width is 4.5, and a point 4.5 to
  // the left gives -4.5 / 9 + 0.5 = 0.
  Vector2 local = Rotate({world.x - eye.x, world.y - eye.y}, -transform().rotation());
  float halfWidth = orthographicSize_ * aspect();
  return {local.x / (2.0f * halfWidth) + 0.5f, local.y / (2.0f * orthographicSize_) + 0.5f, world.z - eye.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector3 eye = viewPosition();
  float halfWidth = orthographicSize_ * aspect();
  Vector2 local{(viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * orthographicSize_};
  Vector2 world = Rotate(local, transform().rotation());
  return {world.x + eye.x, world.y + eye.y, viewport.z + eye.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  float w = static_cast<float>(screenWidth_);
  float h = static_cast<float>(screenHeight_);
  return {(rect_.x + v.x * rect_.width) * w, (rect_.y + v.y * rect_.height) * h, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  float w = static_cast<float>(screenWidth_);
  float h = static_cast<float>(screenHeight_);
  return {(s.x / w - rect_.x) / rect_.width, (s.y / h - rect_.y) / rect_.height, s.z};
}

void Camera::GenerateImpulse(float force) {
  if (force <= 0.0f) return;
  // Nothing moves yet: the offset changes at the next LateUpdate, which adds that frame's time
  // first.
  impulses_.push_back({force, 0.0});
}

Vector2 Camera::OffsetAt(const Impulse& impulse) const {
  double duration = static_cast<double>(shakeDuration);
  // The duration test also keeps the division below from dividing by zero.
  if (impulse.elapsed >= duration || duration <= 0.0) return {};
  double remaining = 1.0 - impulse.elapsed / duration;
  // Squaring the remaining share makes the decay quadratic: halfway through, force 1 at the
  // default 0.15 leaves 0.15 * 0.25 = 0.0375.
  double amplitude = static_cast<double>(shakeAmplitude) * static_cast<double>(impulse.force) * remaining * remaining;
  double phase = 2.0 * 3.14159265358979323846 * static_cast<double>(shakeFrequency) * impulse.elapsed;
  // Two waves at unrelated rates, so the shake is not a straight line.
  return {static_cast<float>(amplitude * std::sin(phase)), static_cast<float>(amplitude * std::sin(phase * 1.37 + 1.0))};
}

void Camera::LateUpdate() {
  double dt = static_cast<double>(time().deltaTime());
  Vector2 offset;
  size_t kept = 0;
  for (Impulse& impulse : impulses_) {
    impulse.elapsed += dt;
    if (impulse.elapsed >= static_cast<double>(shakeDuration)) continue;
    offset += OffsetAt(impulse);
    // Compacts in place: kept never passes the element being read, so no unread impulse is
    // overwritten and the order stays.
    impulses_[kept++] = impulse;
  }
  impulses_.resize(kept);
  // The sum is rebuilt each frame rather than accumulated, so it returns to rest once the last
  // impulse expires.
  shakeOffset_ = offset;
}

}  // namespace leapgrid
