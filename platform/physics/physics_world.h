// The 2D physics world of a scene: one Box2D world, stepped in the engine's
// fixed step, with contact events and casts.
//
// Every scene that has colliders gets one, made on first use (Of) on a root
// object named "PhysicsWorld"; the game may make it earlier to set gravity.
// Bodies and colliders register themselves when enabled. The world builds
// their Box2D side lazily, before the next step or query, in creation order,
// so the same scene set up the same way steps the same way.
//
// One fixed step (the engine's FixedStep phase, after every component's
// FixedUpdate):
//   1. build what is new, apply what changed; objects moved by code put their
//      bodies there;
//   2. one Box2D step of kFixedStep with fixed iteration counts;
//   3. objects take their bodies' positions;
//   4. contact events: exits, then enters, in pair-key order (contact_tracker.h).
// World changes asked for from contact hooks (new, removed, enabled or
// disabled bodies and colliders) wait until every event of the step is out.
//
// A Box2D world that has had bodies removed and added does not step like a
// new one. Recreate() swaps in a fresh world and rebuilds everything that is
// still registered, so each level build starts from the same state.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/raycast_hit_2d.h"

class b2Body;
class b2Fixture;
class b2World;

namespace leapgrid {

class Collider2D;
class Rigidbody2D;
class Scene;

class PhysicsWorld final : public Component {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  static constexpr Vector2 kDefaultGravity{0.0f, -9.81f};
  // Casts longer than this are cut to it.
  static constexpr float kMaxCastDistance = 100000.0f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;

  // The scene's world, made on first use.
  static PhysicsWorld& Of(Scene& scene);
  static PhysicsWorld* Find(const Scene& scene);
  // The world that callers without a scene at hand query (GameTools): the one
  // made current, else the oldest live world; null when there is none.
  static PhysicsWorld* Current();
  void MakeCurrent();

  Vector2 gravity() const { return gravity_; }
  void SetGravity(Vector2 gravity);

  // A fresh Box2D world from the next step or query on (see above). Contacts
  // that still touch in the new world raise no new events.
  void Recreate();

  // Fixed steps this world has run.
  int64_t stepCount() const { return stepCount_; }
  bool dispatching() const { return contacts_.dispatching(); }
  const ContactTracker& contacts() const { return contacts_; }

  // Every collider along the ray from `origin` in `direction` (normalised
  // here) up to `distance`, nearest first, one hit per collider at its
  // nearest point; ties go to the older collider. Writes at most
  // results.size() hits and returns how many it wrote.
  int Raycast(Vector2 origin, Vector2 direction, float distance, std::span<RaycastHit2D> results,
              const QueryFilter2D& filter = {});
  // The same for a box of `size` turned by `angle` degrees, swept from
  // `origin` along `direction`.
  int BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
              std::span<RaycastHit2D> results, const QueryFilter2D& filter = {});

  // Box2D bodies now in the world (built ones only); for tests and tools.
  int bodyCount() const;
  // Times the Box2D side was brought up to date: steps and casts skip it
  // while nothing it depends on changed. For tests and tools.
  int64_t flushCount() const { return flushCount_; }

 protected:
  void Awake() override;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  class BodySink;
  class RayCallback;
  class BoxCallback;

  void Bind(Scene& scene);
  void Unbind();

  // Registration, called by the components' enable and disable hooks.
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void Forget(Collider2D& collider);
  void Forget(Rigidbody2D& body);

  void FixedStep();
  // Brings the Box2D side up to date; does nothing while events are delivered.
  void Flush();
  // Flush, unless nothing it looks at changed since the last one: no
  // registration, no dirty body or collider, no transform touched, no
  // hierarchy change. Then it would change nothing, so it is skipped.
  // Objects taking their own bodies' poses after a step (WriteBodiesToObjects)
  // do not count as a change unless bodies are nested.
  void FlushIfChanged();
  bool UpToDate() const;
  bool FindNestedBodies() const;
  // Called whenever a body or collider of this world is marked dirty.
  void NoteChange() { changed_ = true; }
  void ResetWorld();
  void BuryGraveyard();
  void BuildBody(Rigidbody2D& body);
  void ApplyBodyState(Rigidbody2D& body);
  void SyncBodyFromObject(Rigidbody2D& body);
  void SyncCollider(Collider2D& collider);
  void BuildFixtures(Collider2D& collider, Rigidbody2D* carrier);
  void DropFixtures(Collider2D& collider);
  void UpdateMass(Rigidbody2D& body);
  void BeginMoves();
  void EndMoves();
  void WriteBodiesToObjects();
  void CollectContacts();
  int Finish(std::span<RaycastHit2D> results, float length);
  bool Accepts(b2Fixture& fixture, const QueryFilter2D& filter) const;

  std::unique_ptr<b2World> world_;
  Vector2 gravity_ = kDefaultGravity;
  Scene* scene_ = nullptr;
  Engine* engine_ = nullptr;
  Engine::SystemId stepSystem_;
  // Registered components, each list kept in creation order.
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  // Box2D objects whose owners left; destroyed at the next flush, in the order
  // they were left.
  std::vector<b2Fixture*> deadFixtures_;
  std::vector<b2Body*> deadBodies_;
  std::vector<b2Body*> deadBodiesSorted_;  // scratch for lookups
  ContactTracker contacts_;
  std::vector<RaycastHit2D> candidates_;  // query scratch
  int64_t stepCount_ = 0;
  int64_t flushCount_ = 0;
  // What the last flush saw (FlushIfChanged).
  bool changed_ = true;
  // Some body sits below another body's object: moving the upper one moves
  // the lower one's pose, which only a flush applies.
  bool nestedBodies_ = false;
  uint64_t flushedTransformStamp_ = 0;
  uint64_t flushedHierarchyVersion_ = 0;
  bool freshPending_ = false;
  bool flushing_ = false;
};

}  // namespace leapgrid
