// The world's queries: closest and all-hits ray casts (in lengthening pieces), capsule sweeps,
// and the game code's facade over the current engine's world.
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/missing_service.h"
#include "platform/core/object.h"
#include "platform/physics/detail/ray_shapes.h"
#include "platform/physics/detail/world_impl.h"

namespace rt {

using namespace physicsdetail;

namespace {

// Rays are cut at 100 km: far beyond any level, and short enough for float precision.
constexpr float kMaxRayLength = 100000.0f;
// A closest-hit ray is cast in pieces of 16 m, 32 m, 64 m ... overlapping by 1 cm.
constexpr float kFirstPiece = 16.0f;
constexpr float kPieceOverlap = 0.01f;

bool Under(const Object* o, const Object& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const Object* ignore;
  SweepCallback(const btVector3& from, const btVector3& to, const Object* i)
      : ClosestConvexResultCallback(from, to), ignore(i) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    PhysicsProxy* p = ProxyOf(co);
    return p && !IsTrigger(co) && !Under(p->object, *ignore);
  }
};

RaycastHit MakeHit(const btCollisionObject* co, btScalar fraction, const btVector3& normal, Vector3 from, Vector3 to) {
  RaycastHit h;
  PhysicsProxy* p = ProxyOf(co);
  h.collider = p->collider;
  h.object = p->object;
  h.point = from + (to - from) * static_cast<float>(fraction);
  h.normal = FromBt(normal).normalized();
  h.distance = (to - from).magnitude() * static_cast<float>(fraction);
  return h;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                           TriggerHits triggers) {
  Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || !(maxDistance > 0)) return false;
  const float length = std::min(maxDistance, kMaxRayLength);
  QuerySync();
  // Bullet tests every collider whose box the ray passes, however far beyond the first hit.
  // Casting in lengthening pieces, nearest first, stops at the piece holding the nearest hit,
  // so a shot into a crowded field costs what its first few metres cost.
  float start = 0, piece = kFirstPiece;
  while (start < length) {
    const float end = std::min(length, start + piece);
    const float from = std::max(0.0f, start - kPieceOverlap);  // a hit on a seam is in one piece
    Vector3 a = origin + dir * from, b = origin + dir * end;
    RayWalk walk(ToBt(a), ToBt(b), triggers == TriggerHits::Include, false);
    impl_->broadphase.rayTest(walk.from, walk.to, walk);
    if (!walk.hits.empty()) {
      if (hit) {
        *hit = MakeHit(walk.hits[0].co, walk.hits[0].at.fraction, walk.hits[0].at.normal, a, b);
        hit->distance += from;
      }
      return true;
    }
    start = end;
    piece *= 2;
  }
  return false;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 from, Vector3 to, TriggerHits triggers) {
  std::vector<RaycastHit> out;
  Vector3 d = to - from;
  float length = d.magnitude();
  if (!(length > 1e-6f)) return out;
  if (length > kMaxRayLength) to = from + d * (kMaxRayLength / length);
  QuerySync();
  RayWalk walk(ToBt(from), ToBt(to), triggers == TriggerHits::Include, true);
  impl_->broadphase.rayTest(walk.from, walk.to, walk);
  std::vector<std::pair<std::uint64_t, RaycastHit>> hits;
  for (const RayWalk::Hit& h : walk.hits)
    hits.push_back({ProxyOf(h.co)->order, MakeHit(h.co, h.at.fraction, h.at.normal, from, to)});
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  out.reserve(hits.size());
  for (auto& [order, h] : hits) out.push_back(h);
  return out;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 TriggerHits triggers) {
  Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || !(maxDistance > 0)) return {};
  return RaycastAll(origin, origin + dir * std::min(maxDistance, kMaxRayLength), triggers);
}

bool PhysicsWorld::SweepCapsule(float radius, float height, Vector3 from, Vector3 to, const Object& ignore,
                                SweepHit* out) {
  QuerySync();
  btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
  btTransform a(btQuaternion::getIdentity(), ToBt(from)), b(btQuaternion::getIdentity(), ToBt(to));
  SweepCallback cb(a.getOrigin(), b.getOrigin(), &ignore);
  impl_->world.convexSweepTest(&capsule, a, b, cb, 0);
  if (!cb.hasHit()) return false;
  out->fraction = static_cast<float>(cb.m_closestHitFraction);
  out->point = FromBt(cb.m_hitPointWorld);
  out->normal = FromBt(cb.m_hitNormalWorld).normalized();
  out->collider = ProxyOf(cb.m_hitCollisionObject)->collider;
  return true;
}

namespace {
// The facade's queries: the current engine's world, or null after the one log line for its
// absence. A query never makes a world: the colliders that could be struck would have.
PhysicsWorld* CurrentWorld() {
  Engine* e = Engine::CurrentOrNull();
  PhysicsWorld* w = e ? e->GetService<PhysicsWorld>() : nullptr;
  if (!w) ReportMissingService(e, "PhysicsWorld", "rays strike nothing and gravity reads 0");
  return w;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, TriggerHits triggers) {
  PhysicsWorld* w = CurrentWorld();
  return w && w->Raycast(origin, direction, maxDistance, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 from, Vector3 to, TriggerHits triggers) {
  PhysicsWorld* w = CurrentWorld();
  return w ? w->RaycastAll(from, to, triggers) : std::vector<RaycastHit>{};
}

Vector3 Physics::gravity() {
  PhysicsWorld* w = CurrentWorld();
  return w ? w->gravity() : Vector3{};
}

}  // namespace rt
