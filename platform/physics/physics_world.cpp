/*
 * Keeps a Box2D world matching the bodies and colliders of one scene. Adding or removing a
 * component leaves the Box2D objects standing and notes the work in the component's link and the
 * lists here; Flush() then does it, in the order dead objects, bodies, colliders, masses.
 * FixedStep() flushes if something changed, steps Box2D, writes the poses back to the objects,
 * gathers the touching pairs and runs the contact hooks last. The links hold the Box2D pointers
 * and the pose they were built or synced with, and scene stamps tell whether a flush is needed at
 * all.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/box2d_math.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/polygon_pieces.h"
#include "platform/physics/rigidbody_2d.h"

namespace leapgrid {

using physics_detail::ConvexPieces;
using physics_detail::FromB2;
using physics_detail::kDegreesToRadians;
using physics_detail::ToB2;

namespace {

constexpr float kStep = static_cast<float>(kFixedStep);
// Poses closer than this are the same pose: float noise must not rebuild shapes.
constexpr float kPoseTolerance = 1e-5f;

std::vector<PhysicsWorld*>& LiveWorlds() {
  static std::vector<PhysicsWorld*> worlds;
  return worlds;
}

PhysicsWorld*& CurrentWorld() {
  static PhysicsWorld* current = nullptr;
  return current;
}

// Keeps the list sorted by instance id, so an item that is removed and added again gets its old
// place back: 5 goes between 3 and 7. Build order then does not depend on when things were
// registered.
template <class T>
void InsertByCreation(std::vector<T*>& list, T* item) {
  auto at = std::upper_bound(list.begin(), list.end(), item,
                             [](const T* a, const T* b) { return a->instanceId() < b->instanceId(); });
  list.insert(at, item);
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

bool Near(float a, float b) { return std::fabs(a - b) <= kPoseTolerance; }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
bool NearDegrees(float a, float b) {
  float d = NormalizeDegrees(a - b);
  return d <= kPoseTolerance || d >= 360.0f - kPoseTolerance;
}

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      break;
  }
  return b2_staticBody;
}

// Where a collider sits relative to the body that carries it.
struct Pose {
  // Signed: a flip to the mirror image differs from the built scale and rebuilds the fixtures.
  Vector2 scale;
  Vector2 offset;    // collider object's origin in body space
  float rotation;    // collider object's rotation relative to the body
};

// Without a carrier the offset stays zero and the full rotation is kept, since the collider's own
// body takes the position but never the angle. With one, the distance is turned back into the
// carrier's frame: carrier at (2, 0) turned 90 degrees, collider at (2, 1), gives an offset of (1,
// 0).
Pose PoseOf(const Collider2D& collider, const Rigidbody2D* carrier) {
  const Transform& t = collider.transform();
  Vector3 s = t.lossyScale();
  if (!carrier) return {{s.x, s.y}, {}, t.rotation()};
  const Transform& b = carrier->transform();
  Vector2 rel = Rotate(t.position().xy() - b.position().xy(), -b.rotation());
  return {{s.x, s.y}, rel, NormalizeDegrees(t.rotation() - b.rotation())};
}

}  // namespace

// Turns a collider's local shapes into fixtures on a body.
class PhysicsWorld::BodySink final : public ShapeSink {
 public:
  BodySink(Collider2D& collider, b2Body& body, const Rigidbody2D* carrier)
      : collider_(collider), body_(body), transform_(collider.transform()) {
    Vector3 s = transform_.lossyScale();
    // One negative axis mirrors the shape; two make a half turn, which keeps the winding.
    mirrored_ = (s.x < 0.0f) != (s.y < 0.0f);
    // Box2D has no ellipses, so a circle takes the larger axis: scale (2, -3) turns radius 0.5
    // into 1.5.
    radiusScale_ = std::max(std::fabs(s.x), std::fabs(s.y));
    if (carrier) {
      bodyOrigin_ = carrier->transform().position().xy();
      bodyRotation_ = carrier->transform().rotation();
    } else {
      // bodyRotation_ stays 0: the collider's own body is unturned, so the object's rotation goes
      // into the shape's points.
      bodyOrigin_ = transform_.position().xy();
    }
  }

  void AddCircle(Vector2 center, float radius) override {
    float r = radius * radiusScale_;
    // Written as a negated comparison so that a NaN radius is rejected too.
    if (!(r > b2_linearSlop)) {
      Reject("circle");
      return;
    }
    b2CircleShape circle;
    circle.m_p = ToB2(ToBody(center));
    circle.m_radius = r;
    Create(circle);
  }

  void AddPolygon(std::span<const Vector2> points) override {
    ToBody(points);
    // The points are already scaled and in body space when they are cut up. Each piece becomes a
    // fixture of its own, so one collider can hold several.
    auto pieces = ConvexPieces(scratch_);
    if (pieces.empty()) Reject("polygon");
    for (const auto& piece : pieces) {
      b2Vec2 v[physics_detail::kMaxPieceCorners];
      for (size_t i = 0; i < piece.size(); ++i) v[i] = ToB2(piece[i]);
      b2PolygonShape polygon;
      polygon.Set(v, static_cast<int32>(piece.size()));
      Create(polygon);
    }
  }

  void AddLoop(std::span<const Vector2> points) override {
    ToBody(points);
    // A mirror turns the winding, and with it the side that collides.
    if (mirrored_) std::reverse(scratch_.begin(), scratch_.end());
    loop_.clear();
    for (Vector2 p : scratch_) {
      // CreateLoop() does not accept neighbouring corners that almost coincide, so a corner within
      // twice the slop of the last kept one is dropped.
      if (loop_.empty() || (FromB2(loop_.back()) - p).sqrMagnitude() > 4.0f * b2_linearSlop * b2_linearSlop) {
        loop_.push_back(ToB2(p));
      }
    }
    // CreateLoop() adds the edge from last to first itself, so those two must be apart as well.
    while (loop_.size() > 1 && (loop_.front() - loop_.back()).LengthSquared() <= 4.0f * b2_linearSlop * b2_linearSlop) {
      loop_.pop_back();
    }
    if (loop_.size() < 3) {
      Reject("outline loop");
      return;
    }
    b2ChainShape chain;
    chain.CreateLoop(loop_.data(), static_cast<int32>(loop_.size()));
    Create(chain);
  }

 private:
  // Bad shape data is the template's fault; say which object has it.
  void Reject(const char* what) const {
    log::Warning(std::string("Collider on ") + collider_.gameObject().name() + ": " + what +
                 " too small or degenerate; it has no shape");
  }
  Vector2 ToBody(Vector2 local) const {
    Vector2 world = transform_.TransformPoint(local).xy();
    return Rotate(world - bodyOrigin_, -bodyRotation_);
  }
  void ToBody(std::span<const Vector2> points) {
    scratch_.clear();
    for (Vector2 p : points) scratch_.push_back(ToBody(p));
  }
  void Create(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = collider_.friction();
    def.restitution = collider_.bounciness();
    // Makes Box2D's mass equal the area; UpdateMass() scales it to the mass the body asks for.
    def.density = 1.0f;
    def.isSensor = collider_.isTrigger();
    // The way back from a contact to its collider; 0 later marks a fixture whose collider is gone.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
    collider_.link_.fixtures.push_back(body_.CreateFixture(&def));
  }

  Collider2D& collider_;
  b2Body& body_;
  const Transform& transform_;
  Vector2 bodyOrigin_;
  float bodyRotation_ = 0.0f;
  float radiusScale_ = 1.0f;
  bool mirrored_ = false;
  std::vector<Vector2> scratch_;
  std::vector<b2Vec2> loop_;
};

// ---------------------------------------------------------------- lifetime

PhysicsWorld::PhysicsWorld() { ResetWorld(); }

PhysicsWorld::~PhysicsWorld() { Unbind(); }

void PhysicsWorld::Awake() { Bind(scene()); }

void PhysicsWorld::Bind(Scene& scene) {
  if (scene_) return;
  if (PhysicsWorld* other = Find(scene); other && other != this) {
    log::Error("Scene " + scene.name() + " already has a physics world; this one stays idle");
    return;
  }
  scene_ = &scene;
  engine_ = &scene.engine();
  stepSystem_ = engine_->AddSystem(FramePhase::FixedStep, "Physics2D", [this] { FixedStep(); });
  LiveWorlds().push_back(this);
}

void PhysicsWorld::Unbind() {
  for (Collider2D* c : colliders_) {
    c->link_.world = nullptr;
    c->link_.fixtures.clear();
    c->link_.body = nullptr;
    c->link_.ownBody = nullptr;
    c->link_.carrier = nullptr;
    c->link_.built = false;
  }
  for (Rigidbody2D* b : bodies_) {
    b->link_.world = nullptr;
    b->link_.body = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
  contacts_.Clear();
  // The world frees its bodies and fixtures itself, so the dead ones are just forgotten.
  deadFixtures_.clear();
  deadBodies_.clear();
  world_.reset();
  if (!scene_) return;
  // The system's callback holds this pointer and must not outlive it.
  engine_->RemoveSystem(stepSystem_);
  Erase(LiveWorlds(), this);
  if (CurrentWorld() == this) CurrentWorld() = nullptr;
  scene_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  if (PhysicsWorld* found = Find(scene)) return *found;
  GameObject& holder = scene.CreateGameObject("PhysicsWorld");
  PhysicsWorld& world = holder.AddComponent<PhysicsWorld>();
  world.Bind(scene);
  return world;
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
  for (PhysicsWorld* w : LiveWorlds()) {
    if (w->scene_ == &scene) return w;
  }
  return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
  if (CurrentWorld()) return CurrentWorld();
  return LiveWorlds().empty() ? nullptr : LiveWorlds().front();
}

void PhysicsWorld::MakeCurrent() {
  if (scene_) CurrentWorld() = this;
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
  gravity_ = gravity;
  if (world_) world_->SetGravity(ToB2(gravity));
}

void PhysicsWorld::Recreate() {
  freshPending_ = true;
  NoteChange();
}

int PhysicsWorld::bodyCount() const { return world_ ? world_->GetBodyCount() : 0; }

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider2D& collider) {
  if (collider.link_.world == this) return;
  NoteChange();
  collider.link_.world = this;
  collider.link_.dirty = true;
  collider.link_.built = false;
  InsertByCreation(colliders_, &collider);
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
  if (collider.link_.world != this) return;
  NoteChange();
  DropFixtures(collider);
  Erase(colliders_, &collider);
  collider.link_.world = nullptr;
  // The collider is already off the list here, so an exit hook that removes it again returns at
  // the first check.
  contacts_.Drop(collider, /*raiseExits=*/true);
  contacts_.Dispatch();  // at once, unless a delivery is under way
}

void PhysicsWorld::AddBody(Rigidbody2D& body) {
  if (body.link_.world == this) return;
  NoteChange();
  body.link_.world = this;
  body.link_.dirty = true;
  body.link_.massDirty = true;
  InsertByCreation(bodies_, &body);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
  if (body.link_.world != this) return;
  NoteChange();
  if (body.link_.body) {
    // Its colliders lose their fixtures with it and find a new carrier at
    // the next flush.
    for (Collider2D* c : colliders_) {
      if (c->link_.carrier != &body) continue;
      // DestroyBody() will free these fixtures, so they do not go to deadFixtures_.
      for (b2Fixture* f : c->link_.fixtures) f->GetUserData().pointer = 0;
      c->link_.fixtures.clear();
      c->link_.body = nullptr;
      c->link_.carrier = nullptr;
      c->link_.built = false;
    }
    // Read back while the body is still there, so that a body added again starts with this linear
    // velocity.
    body.velocity_ = FromB2(body.link_.body->GetLinearVelocity());
    body.link_.body->GetUserData().pointer = 0;
    deadBodies_.push_back(body.link_.body);
    body.link_.body = nullptr;
  }
  Erase(bodies_, &body);
  body.link_.world = nullptr;
}

void PhysicsWorld::Forget(Collider2D& collider) {
  // Freed without being disabled first: no hook can be told any more.
  NoteChange();
  contacts_.Drop(collider, /*raiseExits=*/false);
  DropFixtures(collider);
  Erase(colliders_, &collider);
  collider.link_.world = nullptr;
}

void PhysicsWorld::Forget(Rigidbody2D& body) { RemoveBody(body); }

void PhysicsWorld::DropFixtures(Collider2D& collider) {
  Collider2D::Link& link = collider.link_;
  for (b2Fixture* f : link.fixtures) f->GetUserData().pointer = 0;
  // An own body takes its fixtures with it; on a carrier only the fixtures go, as the body lives
  // on.
  if (link.ownBody) {
    deadBodies_.push_back(link.ownBody);
  } else {
    deadFixtures_.insert(deadFixtures_.end(), link.fixtures.begin(), link.fixtures.end());
  }
  link.fixtures.clear();
  link.body = nullptr;
  link.ownBody = nullptr;
  link.carrier = nullptr;
  link.built = false;
  link.dirty = true;
}

// ---------------------------------------------------------------- flush

void PhysicsWorld::ResetWorld() {
  // Everything registered is built again, in creation order, in a new world.
  for (Rigidbody2D* b : bodies_) {
    // Velocities live in Box2D between flushes and would be lost with the old world. The angular
    // one is in radians there and in degrees here: pi becomes 180.
    if (b->link_.body) {
      b->velocity_ = FromB2(b->link_.body->GetLinearVelocity());
      b->angularVelocity_ = b->link_.body->GetAngularVelocity() / kDegreesToRadians;
    }
    b->link_.body = nullptr;
    b->link_.dirty = true;
    b->link_.massDirty = true;
  }
  for (Collider2D* c : colliders_) {
    c->link_.fixtures.clear();
    c->link_.body = nullptr;
    c->link_.ownBody = nullptr;
    c->link_.carrier = nullptr;
    c->link_.built = false;
  }
  // These belong to the old world; burying them later would touch freed memory.
  deadFixtures_.clear();
  deadBodies_.clear();
  world_ = std::make_unique<b2World>(ToB2(gravity_));
  // Sleeping bodies would ignore a gravity flip and miss new triggers; a
  // level has few bodies, so nothing sleeps.
  world_->SetAllowSleeping(false);
  world_->SetContinuousPhysics(true);
  freshPending_ = false;
}

void PhysicsWorld::BuryGraveyard() {
  if (deadFixtures_.empty() && deadBodies_.empty()) return;
  deadBodiesSorted_.assign(deadBodies_.begin(), deadBodies_.end());
  std::sort(deadBodiesSorted_.begin(), deadBodiesSorted_.end());  // for lookup only
  // Removing a collider and then its carrier before one flush leaves the fixture in one list and
  // its body in the other. DestroyBody() frees the fixture too, so it must be skipped here. Bodies
  // go second, since GetBody() needs them alive.
  for (b2Fixture* f : deadFixtures_) {
    b2Body* owner = f->GetBody();
    if (!std::binary_search(deadBodiesSorted_.begin(), deadBodiesSorted_.end(), owner)) owner->DestroyFixture(f);
  }
  for (b2Body* b : deadBodies_) world_->DestroyBody(b);
  deadFixtures_.clear();
  deadBodies_.clear();
}

void PhysicsWorld::Flush() {
  // Does nothing when called from within itself or while contacts are being delivered; changed_ is
  // left as it is, so the work waits for a later call.
  if (flushing_ || contacts_.dispatching()) return;
  flushing_ = true;
  ++flushCount_;
  if (freshPending_) ResetWorld();
  BuryGraveyard();
  // Bodies come first because a collider puts its fixtures on its carrier's Box2D body; masses
  // come last because they depend on the fixtures.
  for (Rigidbody2D* b : bodies_) {
    if (!b->link_.body) {
      BuildBody(*b);
    } else {
      if (b->link_.dirty) ApplyBodyState(*b);
      SyncBodyFromObject(*b);
    }
  }
  for (Collider2D* c : colliders_) SyncCollider(*c);
  for (Rigidbody2D* b : bodies_) {
    if (b->link_.massDirty) UpdateMass(*b);
  }
  flushing_ = false;
  if (!scene_) return;
  // Moving objects cannot put one body under another, so the search is run only after a component
  // or hierarchy change.
  if (changed_ || flushedHierarchyVersion_ != scene_->hierarchyVersion()) nestedBodies_ = FindNestedBodies();
  changed_ = false;
  flushedTransformStamp_ = scene_->transformStamp();
  flushedHierarchyVersion_ = scene_->hierarchyVersion();
}

bool PhysicsWorld::UpToDate() const {
  return !changed_ && scene_ && flushedTransformStamp_ == scene_->transformStamp() &&
         flushedHierarchyVersion_ == scene_->hierarchyVersion();
}

void PhysicsWorld::FlushIfChanged() {
  if (!UpToDate()) Flush();
}

bool PhysicsWorld::FindNestedBodies() const {
  for (const Rigidbody2D* b : bodies_) {
    for (const Transform* t = b->transform().parent(); t; t = t->parent()) {
      const GameObject& o = t->gameObject();
      for (int i = 0; i < o.componentCount(); ++i) {
        const auto* above = dynamic_cast<const Rigidbody2D*>(&o.componentAt(i));
        if (above && above->link_.world == this) return true;
      }
    }
  }
  return false;
}

void PhysicsWorld::BuildBody(Rigidbody2D& body) {
  const Transform& t = body.transform();
  b2BodyDef def;
  def.type = ToB2(body.bodyType_);
  def.position = ToB2(t.position().xy());
  def.angle = t.rotation() * kDegreesToRadians;
  def.linearVelocity = ToB2(body.velocity_);
  def.angularVelocity = body.angularVelocity_ * kDegreesToRadians;
  def.linearDamping = body.drag_;
  def.angularDamping = body.angularDrag_;
  def.fixedRotation = body.freezeRotation_;
  def.gravityScale = body.gravityScale_;
  def.enabled = body.simulated_;
  def.allowSleep = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
  body.link_.body = world_->CreateBody(&def);
  body.link_.syncedPosition = t.position();
  body.link_.syncedRotation = t.rotation();
  body.link_.dirty = false;
  body.link_.massDirty = true;
}

void PhysicsWorld::ApplyBodyState(Rigidbody2D& body) {
  b2Body& b = *body.link_.body;
  if (b.GetType() != ToB2(body.bodyType_)) {
    b.SetType(ToB2(body.bodyType_));
    body.link_.massDirty = true;
  }
  if (b.IsEnabled() != body.simulated_) b.SetEnabled(body.simulated_);
  body.link_.dirty = false;
}

void PhysicsWorld::SyncBodyFromObject(Rigidbody2D& body) {
  const Transform& t = body.transform();
  Vector3 p = t.position();
  float r = t.rotation();
  // Compared exactly: WriteBodiesToObjects() stores what it reads back from the transform, so a
  // difference means the object was moved from elsewhere. A tiny move counts too.
  if (p == body.link_.syncedPosition && r == body.link_.syncedRotation) return;
  body.link_.body->SetTransform(ToB2(p.xy()), r * kDegreesToRadians);
  body.link_.syncedPosition = p;
  body.link_.syncedRotation = r;
}

void PhysicsWorld::SyncCollider(Collider2D& collider) {
  Collider2D::Link& link = collider.link_;
  Rigidbody2D* carrier = collider.attachedRigidbody();
  // A carrier without a Box2D body here cannot hold fixtures; the collider then gets a static body
  // of its own.
  if (carrier && (carrier->link_.world != this || !carrier->link_.body)) carrier = nullptr;
  // The carrier is the collider's object or one above it, so one stamp covers
  // both poses.
  const uint64_t stamp = collider.transform().ChainStamp();
  if (link.built && !link.dirty && link.carrier == carrier && link.checkedStamp == stamp) return;
  link.checkedStamp = stamp;
  Pose pose = PoseOf(collider, carrier);
  // A new stamp alone does not mean a rebuild: a collider that moved along with its carrier still
  // has the same pose relative to it.
  bool same = link.built && !link.dirty && link.carrier == carrier && Near(pose.scale, link.builtScale) &&
              Near(pose.offset, link.builtOffset) && NearDegrees(pose.rotation, link.builtRotation);
  if (!same) {
    BuildFixtures(collider, carrier);
    // Kept only from a rebuild, so small drifts add up against the built pose until they exceed
    // the tolerance.
    link.builtScale = pose.scale;
    link.builtOffset = pose.offset;
    link.builtRotation = pose.rotation;
    return;
  }
  if (link.ownBody) {
    // A static collider moved by code: its body follows.
    b2Vec2 p = ToB2(collider.transform().position().xy());
    if (p != link.ownBody->GetPosition()) link.ownBody->SetTransform(p, 0.0f);
  }
}

void PhysicsWorld::BuildFixtures(Collider2D& collider, Rigidbody2D* carrier) {
  Collider2D::Link& link = collider.link_;
  // Destroyed at once, without the graveyard. The pointers are still good: RemoveBody() and
  // DropFixtures() clear them before a body or fixture is buried.
  if (link.ownBody) {
    world_->DestroyBody(link.ownBody);
  } else if (link.body) {
    for (b2Fixture* f : link.fixtures) link.body->DestroyFixture(f);
  }
  if (link.carrier) link.carrier->link_.massDirty = true;
  link.fixtures.clear();
  link.ownBody = nullptr;
  b2Body* body;
  if (carrier) {
    body = carrier->link_.body;
    carrier->link_.massDirty = true;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(collider.transform().position().xy());
    body = world_->CreateBody(&def);
    link.ownBody = body;
  }
  link.body = body;
  link.carrier = carrier;
  BodySink sink(collider, *body, carrier);
  collider.BuildShapes(sink);
  // Also set when the shape was rejected, so a degenerate collider warns once per rebuild and not
  // at each flush.
  link.built = true;
  link.dirty = false;
}

void PhysicsWorld::UpdateMass(Rigidbody2D& body) {
  b2Body& b = *body.link_.body;
  body.link_.massDirty = false;
  if (b.GetType() != b2_dynamicBody) return;
  // Starts from the area again; otherwise the mass set last time would be read back and the
  // inertia would keep the old shape's value.
  b.ResetMassData();
  b2MassData md;
  b.GetMassData(&md);
  // Box2D weighs by area; the game sets a mass per body instead.
  if (md.mass > 0.0f) {
    // Inertia grows with mass: a 2 by 1 box weighs 2 by area, so a mass of 6 gives k = 3 and three
    // times the inertia.
    float k = body.mass_ / md.mass;
    md.mass = body.mass_;
    md.I *= k;
  } else {
    // With no fixtures there is nothing to scale, and k would divide by zero. The body still gets
    // its mass, but no inertia.
    md.mass = body.mass_;
    md.center.SetZero();
    md.I = 0.0f;
  }
  b.SetMassData(&md);
}

// ---------------------------------------------------------------- step

void PhysicsWorld::FixedStep() {
  FlushIfChanged();
  BeginMoves();
  world_->Step(kStep, kVelocityIterations, kPositionIterations);
  EndMoves();
  WriteBodiesToObjects();
  CollectContacts();
  ++stepCount_;
  contacts_.Dispatch();
}

void PhysicsWorld::BeginMoves() {
  for (Rigidbody2D* b : bodies_) {
    Rigidbody2D::Link& link = b->link_;
    if (!link.hasMoveTarget) continue;
    // Used up even if the body cannot move now; a target set on a static or disabled body is not
    // kept for later.
    link.hasMoveTarget = false;
    if (!link.body || !link.body->IsEnabled() || link.body->GetType() == b2_staticBody) continue;
    b2Vec2 here = link.body->GetPosition();
    link.velocityBeforeMove = FromB2(link.body->GetLinearVelocity());
    // The velocity that covers the way in one step: with a step of 0.02, say, a target 0.1 away
    // needs 5.
    link.body->SetLinearVelocity((1.0f / kStep) * (ToB2(link.moveTarget) - here));
    link.moving = true;
  }
}

void PhysicsWorld::EndMoves() {
  for (Rigidbody2D* b : bodies_) {
    Rigidbody2D::Link& link = b->link_;
    if (!link.moving) continue;
    link.moving = false;
    if (!link.body) continue;
    // Nothing stops a kinematic body: it lands on the target exactly.
    if (link.body->GetType() == b2_kinematicBody) {
      // The solver alone may miss it, by rounding or because Box2D caps the distance of one step.
      link.body->SetTransform(ToB2(link.moveTarget), link.body->GetAngle());
    }
    // The move's velocity was only a means; without this the body would fly on after the step.
    link.body->SetLinearVelocity(ToB2(link.velocityBeforeMove));
  }
}

void PhysicsWorld::WriteBodiesToObjects() {
  // Bodies and objects agree after this; when they did before the step, the
  // Box2D side needs no flush for these moves (each collider keeps its pose
  // on its carrier), unless one body carries another.
  const bool wasUpToDate = UpToDate() && !nestedBodies_;
  for (Rigidbody2D* b : bodies_) {
    Rigidbody2D::Link& link = b->link_;
    if (!link.body || !link.body->IsEnabled() || link.body->GetType() == b2_staticBody) continue;
    Transform& t = b->transform();
    b2Vec2 p = link.body->GetPosition();
    // Box2D knows no z, so the object keeps its own.
    t.SetPosition({p.x, p.y, link.syncedPosition.z});
    if (!b->freezeRotation_) t.SetRotation(physics_detail::AngleToDegrees(link.body->GetAngle()));
    // Read back rather than copied from p: under a parent the transform may return slightly
    // different values, and SyncBodyFromObject() compares exactly.
    link.syncedPosition = t.position();
    link.syncedRotation = t.rotation();
  }
  // The writes above moved the scene's stamp. Taking it over when the world was already behind, or
  // when one body carries another, would hide moves Box2D has yet to see.
  if (wasUpToDate) flushedTransformStamp_ = scene_->transformStamp();
}

void PhysicsWorld::CollectContacts() {
  contacts_.BeginStep();
  for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (!a || !b || a == b) continue;
    // One sensor makes the pair a trigger. Box2D computes no contact points for sensors, so the
    // sample stays as constructed.
    bool trigger = fa->IsSensor() || fb->IsSensor();
    ContactTracker::Sample sample;
    if (!trigger) {
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      sample.pointCount = std::min(c->GetManifold()->pointCount, Collision2D::kMaxContacts);
      for (int i = 0; i < sample.pointCount; ++i) sample.points[i] = FromB2(wm.points[i]);
      sample.normal = FromB2(wm.normal);
    }
    // Colliders of several fixtures can bring the same pair here more than once in a step.
    contacts_.AddTouching(*a, *b, trigger, sample);
  }
  contacts_.EndStep();
}

}  // namespace leapgrid
