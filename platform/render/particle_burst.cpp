/*
 * Simulates a burst of particles in world space and derives each one's size and colour from its
 * age. A burst starts on activation when no state name is set; otherwise Update watches the
 * animator for that state. Both routes end in Emit, which replaces whatever is left of the
 * previous burst.
 */
#include "platform/render/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace leapgrid {
namespace {

constexpr float kDegreesToRadians = 0.017453292519943295f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float ParticleBurst::SizeOf(const Particle& particle) const {
  // With the default sizes and lifetime, age 0.25 gives t = 0.5 and a size of 0.2 - 0.15 * 0.5 =
  // 0.125.
  return Lerp(startSize, endSize, std::clamp(particle.age / lifetime, 0.0f, 1.0f));
}

Color ParticleBurst::ColorOf(const Particle& particle) const {
  const float t = std::clamp(particle.age / lifetime, 0.0f, 1.0f);
  return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t), Lerp(startColor.b, endColor.b, t),
          Lerp(startColor.a, endColor.a, t)};
}

void ParticleBurst::Emit() {
  particles_.clear();
  if (count <= 0 || lifetime <= 0.0f) return;
  // Its own generator, seeded per burst: the look varies, the game's random
  // sequence does not move.
  std::minstd_rand random(0x9E3779B9u + ++bursts_);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const Vector2 origin = transform().position().xy();
  const float base = std::atan2(direction.y, direction.x);
  const float spread = spreadDegrees * kDegreesToRadians;
  for (int i = 0; i < count; ++i) {
    // Each particle gets its own slice of the spread and a random place inside it, which avoids
    // clumps. With count 4 and 360 degrees, particle 1 has a slot from 0.25 to 0.5 and leaves 90
    // to 0 degrees clockwise of the base direction.
    const float slot = (static_cast<float>(i) + unit(random)) / static_cast<float>(count);
    const float angle = base + (slot - 0.5f) * spread;
    const float speed = Lerp(speedMin, speedMax, unit(random));
    Particle particle;
    particle.position = origin;
    particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    particle.rotation = unit(random) * 360.0f;
    particle.spin = (unit(random) - 0.5f) * 720.0f;
    particles_.push_back(particle);
  }
}

void ParticleBurst::OnEnable() {
  if (emitOnState.empty()) Emit();
}

void ParticleBurst::WatchAnimator() {
  const Animator* animator = gameObject().GetComponent<Animator>();
  if (!animator) return;
  const Animator::StateInfo state = animator->GetCurrentStateInfo();
  const bool inState = state.IsName(emitOnState);
  // A restart of the same state shows no change of name, so it is recognised by the normalized
  // time falling below the value of the last update.
  if (inState && (!wasInState_ || state.normalizedTime < lastStateTime_)) Emit();
  wasInState_ = inState;
  lastStateTime_ = state.normalizedTime;
}

void ParticleBurst::Update() {
  if (!emitOnState.empty()) WatchAnimator();
  const float dt = engine().time().deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

}  // namespace leapgrid
