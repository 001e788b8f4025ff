// Ray and box casts of PhysicsWorld.
//
// Both walk Box2D's broad phase themselves rather than b2World::RayCast, so
// that outline edges are seen from both sides, a cast can report the collider
// it starts in, and filtering happens before any shape test.
#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "platform/core/game_object.h"
#include "platform/physics/box2d_math.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

namespace leapgrid {

using physics_detail::FromB2;
using physics_detail::kDegreesToRadians;
using physics_detail::ToB2;

namespace {

Collider2D* ColliderOf(b2Fixture& fixture) {
  return reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

// A usable cast length: finite, not negative, not beyond the limit.
float CastLength(float distance) {
  // Written as a negation so that NaN, which fails every comparison, also gives 0. An infinite
  // distance passes here and is cut to the limit below.
  if (!(distance >= 0.0f)) return 0.0f;
  return std::min(distance, PhysicsWorld::kMaxCastDistance);
}

}  // namespace

// Both casts ask this before any shape test. Later code, Finish included, dereferences the hit's
// collider, so a fixture without one must be turned away here.
bool PhysicsWorld::Accepts(b2Fixture& fixture, const QueryFilter2D& filter) const {
  const Collider2D* collider = ColliderOf(fixture);
  if (!collider) return false;  // its owner has left; the fixture goes at the next flush
  if (fixture.IsSensor() && !filter.hitTriggers) return false;
  return LayerMask::Contains(filter.layerMask, collider->gameObject().layer());
}

// The broad phase calls this for each proxy whose bounding box the ray crosses. The returned
// fraction sets how much of the ray is still searched: 0 would end the cast, a smaller value would
// shorten it, and the input's own value leaves it unchanged.
class PhysicsWorld::RayCallback {
 public:
  RayCallback(PhysicsWorld& world, const b2BroadPhase& broadPhase, const QueryFilter2D& filter, b2Vec2 direction)
      : world_(world), broadPhase_(broadPhase), filter_(filter), direction_(direction) {}

  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
    b2Fixture& fixture = *proxy->fixture;
    if (!world_.Accepts(fixture, filter_)) return input.maxFraction;
    const b2Transform& xf = fixture.GetBody()->GetTransform();
    RaycastHit2D hit;
    hit.collider = ColliderOf(fixture);
    // A start inside the shape counts as a hit at fraction 0 with the normal facing back along the
    // ray. Chains have no inside for TestPoint, so outlines are found by their edges only.
    if (filter_.startInColliders && fixture.TestPoint(input.p1)) {
      hit.point = FromB2(input.p1);
      hit.normal = FromB2(-direction_);
      hit.fraction = 0.0f;
      world_.candidates_.push_back(hit);
      return input.maxFraction;
    }
    b2RayCastOutput out;
    bool touched;
    if (fixture.GetType() == b2Shape::e_chain) {
      b2EdgeShape edge;
      static_cast<const b2ChainShape*>(fixture.GetShape())->GetChildEdge(&edge, proxy->childIndex);
      // GetChildEdge marks the edge as one-sided, which would drop rays coming from its right-hand
      // or left-hand back side. The flag is cleared on a local copy, so the chain still collides
      // from one side only. The copy is a single edge, hence child 0 below.
      edge.m_oneSided = false;
      touched = edge.RayCast(&out, input, xf, 0);
    } else {
      touched = fixture.RayCast(&out, input, proxy->childIndex);
    }
    if (touched) {
      hit.fraction = out.fraction;
      hit.point = FromB2(input.p1 + out.fraction * (input.p2 - input.p1));
      hit.normal = FromB2(out.normal);
      world_.candidates_.push_back(hit);
    }
    // Go on with the full ray: every hit counts, not just the nearest.
    return input.maxFraction;
  }

 private:
  PhysicsWorld& world_;
  const b2BroadPhase& broadPhase_;
  const QueryFilter2D& filter_;
  b2Vec2 direction_;
};

// Called for each proxy whose bounding box meets the swept area; returning true continues the
// query, false would stop it. An outline has one proxy per edge, so it can add several candidates,
// which Finish reduces to one.
class PhysicsWorld::BoxCallback {
 public:
  BoxCallback(PhysicsWorld& world, const b2BroadPhase& broadPhase, const QueryFilter2D& filter,
              const b2PolygonShape& box, const b2Transform& start, b2Vec2 translation, b2Vec2 direction)
      : world_(world), broadPhase_(broadPhase), filter_(filter), box_(box), start_(start),
        translation_(translation), direction_(direction) {}

  bool QueryCallback(int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
    b2Fixture& fixture = *proxy->fixture;
    if (!world_.Accepts(fixture, filter_)) return true;
    const b2Shape* shape = fixture.GetShape();
    const b2Transform& xf = fixture.GetBody()->GetTransform();
    RaycastHit2D hit;
    hit.collider = ColliderOf(fixture);
    // A fixture child already overlapping the start box is settled here: reported at the box's
    // centre, or skipped when startInColliders is off. Either way it never reaches the sweep.
    if (b2TestOverlap(shape, proxy->childIndex, &box_, 0, xf, start_)) {
      if (filter_.startInColliders) {
        hit.point = FromB2(start_.p);
        hit.centroid = hit.point;
        hit.normal = FromB2(-direction_);
        world_.candidates_.push_back(hit);
      }
      return true;
    }
    // The fixture is shape A and stands still, while the box is shape B and carries the whole
    // translation. The resulting lambda is thus a fraction of the cast length, as in a raycast.
    b2ShapeCastInput input;
    input.proxyA.Set(shape, proxy->childIndex);
    input.proxyB.Set(&box_, 0);
    input.transformA = xf;
    input.transformB = start_;
    input.translationB = translation_;
    b2ShapeCastOutput out;
    if (b2ShapeCast(&out, &input)) {
      hit.fraction = out.lambda;
      hit.point = FromB2(out.point);
      hit.normal = FromB2(out.normal);
      // The centre of the box at the moment of contact, not the touching point.
      hit.centroid = FromB2(start_.p + out.lambda * translation_);
      world_.candidates_.push_back(hit);
    }
    return true;
  }

 private:
  PhysicsWorld& world_;
  const b2BroadPhase& broadPhase_;
  const QueryFilter2D& filter_;
  const b2PolygonShape& box_;
  b2Transform start_;
  b2Vec2 translation_;
  b2Vec2 direction_;
};

int PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, std::span<RaycastHit2D> results,
                          const QueryFilter2D& filter) {
  // Pending changes go in first, so a collider moved since the last step is found at its new
  // place.
  FlushIfChanged();
  candidates_.clear();
  Vector2 dir = direction.normalized();
  float length = CastLength(distance);
  // A ray without direction or length finds nothing, not even a collider around its origin;
  // BoxCast differs here.
  if (dir == Vector2{} || length <= 0.0f || results.empty()) return 0;
  b2RayCastInput input;
  input.p1 = ToB2(origin);
  input.p2 = ToB2(origin + dir * length);
  input.maxFraction = 1.0f;
  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  RayCallback callback(*this, broadPhase, filter, ToB2(dir));
  broadPhase.RayCast(&callback, input);
  // A ray has no width, so its centre at the hit is the hit point itself.
  for (RaycastHit2D& h : candidates_) h.centroid = h.point;
  return Finish(results, length);
}

int PhysicsWorld::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                          std::span<RaycastHit2D> results, const QueryFilter2D& filter) {
  FlushIfChanged();
  candidates_.clear();
  // The negated test also turns away NaN sizes.
  if (!(size.x > 0.0f && size.y > 0.0f) || results.empty()) return 0;
  Vector2 dir = direction.normalized();
  // Without a direction the length becomes 0 and the cast serves as an overlap test at the origin.
  float length = dir == Vector2{} ? 0.0f : CastLength(distance);
  b2PolygonShape box;
  // SetAsBox takes half extents: a size of 2 by 1 gives 1 and 0.5.
  box.SetAsBox(0.5f * size.x, 0.5f * size.y);
  b2Transform start(ToB2(origin), b2Rot(angle * kDegreesToRadians));
  b2Vec2 translation = ToB2(dir * length);
  b2AABB from;
  box.ComputeAABB(&from, start, 0);
  b2AABB to = from;
  to.lowerBound += translation;
  to.upperBound += translation;
  b2AABB swept;
  // Covers the box at both ends and all between. A unit box cast 3 to the right searches about x
  // -0.5 to 3.5. A diagonal cast also takes in corners the box never crosses, which the shape
  // tests sort out.
  swept.Combine(from, to);
  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  BoxCallback callback(*this, broadPhase, filter, box, start, translation, ToB2(dir));
  broadPhase.Query(&callback, swept);
  return Finish(results, length);
}

int PhysicsWorld::Finish(std::span<RaycastHit2D> results, float length) {
  // One hit per collider, its nearest.
  auto byCollider = [](const RaycastHit2D& a, const RaycastHit2D& b) {
    uint64_t ia = a.collider->instanceId();
    uint64_t ib = b.collider->instanceId();
    return ia != ib ? ia < ib : a.fraction < b.fraction;
  };
  // std::unique removes only neighbours, so hits must first be grouped by collider with the
  // nearest in front. An outline hit at fractions 0.6 and 0.2 keeps 0.2.
  std::sort(candidates_.begin(), candidates_.end(), byCollider);
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end(),
                                [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.collider == b.collider; }),
                    candidates_.end());
  // Nearest first; at equal distance the older collider first.
  std::sort(candidates_.begin(), candidates_.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->instanceId() < b.collider->instanceId();
  });
  // Cutting to the caller's span comes after the distance sort, so a short span receives the
  // nearest hits. Entries past the returned count are left as they were.
  size_t n = std::min(candidates_.size(), results.size());
  for (size_t i = 0; i < n; ++i) {
    RaycastHit2D hit = candidates_[i];
    hit.rigidbody = hit.collider->attachedRigidbody();
    hit.transform = &hit.collider->transform();
    // Fractions become distances here: 0.25 of a cast of length 8 is 2. Raycast and BoxCast must
    // therefore pass the same length they used for the cast.
    hit.distance = hit.fraction * length;
    results[i] = hit;
  }
  candidates_.clear();
  return static_cast<int>(n);
}

}  // namespace leapgrid
