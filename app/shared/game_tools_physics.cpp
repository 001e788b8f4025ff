/*
 * Runs ray, box and sphere queries into buffers that GameTools keeps between calls, so repeated
 * queries reuse the same storage. A 2D member builds a layer filter, takes the current world and
 * hands a query lambda to RunShared, which repairs or grows the buffer, exposes it through
 * `results` and returns the hit count. Both 2D queries write to hit2ds, so the later one
 * overwrites what an earlier span shows. The 3D members pass a lambda that returns 0.
 */
#include <span>
#include <string_view>
#include <vector>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/physics/physics_world.h"

namespace leapgrid {
namespace {

// Hits stop growing a buffer once a query reports this many.
constexpr int32_t kGrowLimit = 100;
constexpr int32_t kGrowStep = 20;

// The family's shared-buffer rule: a buffer shorter than its counter is made
// anew (with the member's error text); a query that fills the buffer while
// reporting fewer than kGrowLimit hits grows it by kGrowStep and runs again.
template <class Hit, class Query>
int32_t RunShared(std::vector<Hit>& buffer, int32_t& capacity, std::string_view errorText, std::string_view growText,
                  std::span<const Hit>& results, Query query) {
  // A negative counter counts as 0. With an empty buffer the query then reports 0, which equals
  // the size, so the loop below still grows the buffer to 20.
  if (capacity < 0) capacity = 0;
  if (static_cast<int64_t>(buffer.size()) < capacity) {
    log::Error(errorText);
    buffer.assign(static_cast<size_t>(capacity), Hit{});
  }
  int32_t count = query(std::span<Hit>(buffer));
  // A full buffer may have cut hits off, so equality alone asks for another run: 20 hits in 20
  // slots grow it to 40, and 20 no longer equals the size. With 150 hits the sizes go 20, 40, 60,
  // 80, 100, and the count of 100 ends the loop.
  while (count == static_cast<int32_t>(buffer.size()) && count < kGrowLimit) {
    capacity += kGrowStep;
    buffer.assign(static_cast<size_t>(capacity), Hit{});
    log::Info(growText);
    count = query(std::span<Hit>(buffer));
  }
  // The span covers the whole buffer, so only the first `count` entries are hits of this query. It
  // points into the buffer and may dangle once a later call reassigns it.
  results = buffer;
  return count;
}

constexpr std::string_view kRaycastError = "RaycastNonAlloc hits error";


}  // namespace

int32_t GameTools::Raycast2DNonAlloc(Vector2 origin, Vector2 direction, std::span<const RaycastHit2D>& results,
                                     float maxDistance, uint32_t layerMask) {
  QueryFilter2D filter;
  filter.layerMask = layerMask;
  PhysicsWorld* world = PhysicsWorld::Current();
  return RunShared(hit2ds, raycast2dCount, kRaycastError, "hit2ds 扩容", results, [&](std::span<RaycastHit2D> out) {
    // Without a current world the query reports 0 hits, and the buffer is still repaired and
    // handed out.
    return world ? world->Raycast(origin, direction, maxDistance, out, filter) : 0;
  });
}

int32_t GameTools::Raycast2DNonAlloc(Vector2 origin, Vector2 direction, std::span<const RaycastHit2D>& results,
                                     float maxDistance) {
  return Raycast2DNonAlloc(origin, direction, results, maxDistance, LayerMask::kEverything);
}

int32_t GameTools::BoxCast2DNonAlloc(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                     std::span<const RaycastHit2D>& results) {
  QueryFilter2D filter;
  filter.layerMask = LayerMask::kEverything;
  PhysicsWorld* world = PhysicsWorld::Current();
  return RunShared(hit2ds, raycast2dCount, kRaycastError, "hit2ds 扩容", results, [&](std::span<RaycastHit2D> out) {
    return world ? world->BoxCast(origin, size, angle, direction, distance, out, filter) : 0;
  });
}

// No 3D world: the buffers follow the family's rule, the queries find nothing.

int32_t GameTools::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider3D* const>& results,
                                         uint32_t layerMask, QueryTriggerInteraction queryTriggerInteraction) {
  (void)position, (void)radius, (void)layerMask, (void)queryTriggerInteraction;
  return RunShared(hitColliders, hitColliderCount, "OverlapSphereNonAlloc hitColliders error", "hitColliders 扩容",
                   results, [](std::span<Collider3D*>) { return 0; });
}

int32_t GameTools::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<const RaycastHit>& results,
                                   float maxDistance, uint32_t layerMask,
                                   QueryTriggerInteraction queryTriggerInteraction) {
  (void)origin, (void)direction, (void)maxDistance, (void)layerMask, (void)queryTriggerInteraction;
  return RunShared(hits, raycastCount, kRaycastError, "RaycastHit 扩容", results,
                   [](std::span<RaycastHit>) { return 0; });
}

int32_t GameTools::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                      std::span<const RaycastHit>& results, float maxDistance, uint32_t layerMask,
                                      QueryTriggerInteraction queryTriggerInteraction) {
  (void)origin, (void)radius, (void)direction, (void)maxDistance, (void)layerMask, (void)queryTriggerInteraction;
  return RunShared(sphereHits, sphereRaycastCount, kRaycastError, "RaycastHit 扩容", results,
                   [](std::span<RaycastHit>) { return 0; });
}

// Each counter is reset together with its buffer, because RunShared logs an error when a buffer is
// shorter than its counter.
void GameTools::ResetPhysicsBuffers() {
  raycast2dCount = 20;
  hit2ds.assign(20, RaycastHit2D{});
  hitColliderCount = 20;
  hitColliders.assign(20, nullptr);
  raycastCount = 20;
  hits.assign(20, RaycastHit{});
  sphereRaycastCount = 20;
  sphereHits.assign(20, RaycastHit{});
}

}  // namespace leapgrid
