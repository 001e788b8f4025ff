// ParticleBurst: a one-shot spray of small pictures, the look of the start,
// double-jump and death effects.
//
// Each time its object becomes active (or, with `emitOnState`, each time the
// object's Animator enters or restarts that state) it throws `count`
// particles from the object's position, spread evenly around `direction` within `spreadDegrees`
// with a little jitter, at speeds between `speedMin` and `speedMax`; they fall
// with `gravity`, shrink from `startSize` to `endSize` and fade from
// `startColor` to `endColor` over `lifetime`, then vanish. Particles move on
// scaled time (a paused game holds them still) and never touch physics or
// the engine's random generator, so effects cannot change a replay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace leapgrid {

class ParticleBurst : public Component {
 public:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float rotation = 0.0f;
    float spin = 0.0f;
    float age = 0.0f;
  };

  int count = 12;
  float lifetime = 0.5f;
  float speedMin = 2.0f;
  float speedMax = 4.0f;
  float gravity = -6.0f;  // units per second squared along y
  Vector2 direction{0.0f, 1.0f};
  float spreadDegrees = 360.0f;
  float startSize = 0.2f;  // world units
  float endSize = 0.05f;
  Color startColor = Color::white();
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  // Sprite table name; empty draws plain squares. Its size is scaled by the
  // particle's size.
  std::string sprite;
  int sortingOrder = 20;
  // Empty: a burst on every activation. Otherwise a burst whenever the
  // object's Animator plays this state from its start.
  std::string emitOnState;

  const std::vector<Particle>& particles() const { return particles_; }
  float SizeOf(const Particle& particle) const;
  Color ColorOf(const Particle& particle) const;
  // Throws a new burst now (OnEnable calls this).
  void Emit();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void WatchAnimator();

  std::vector<Particle> particles_;
  uint32_t bursts_ = 0;
  bool wasInState_ = false;
  float lastStateTime_ = 0.0f;
};

}  // namespace leapgrid
