// Rays against the colliders' shapes: spheres and capsules solved exactly, boxes by their
// slabs, heightfields by Bullet's own cell walk; and the walk of the broadphase tree.
#include "platform/physics/detail/ray_shapes.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <cmath>

#include "platform/physics/detail/world_impl.h"

namespace rt::physicsdetail {

namespace {

bool RaySphere(const btVector3& a, const btVector3& b, btScalar r, LocalHit* out) {
  btVector3 d = b - a;
  btScalar qa = d.dot(d), qb = a.dot(d), qc = a.dot(a) - r * r;
  if (qc <= 0 || qa <= 0) return false;
  btScalar disc = qb * qb - qa * qc;
  if (disc < 0) return false;
  btScalar t = (-qb - std::sqrt(disc)) / qa;
  if (t < 0 || t > 1) return false;
  *out = {t, (a + d * t) / r};
  return true;
}

// A capsule along `axis`: the cylinder's side, then the two end spheres.
bool RayCapsule(const btVector3& a, const btVector3& b, btScalar r, btScalar halfHeight, int axis, LocalHit* out) {
  btVector3 top(0, 0, 0);
  top[axis] = halfHeight;
  auto segmentDistance2 = [&](const btVector3& p) {
    btScalar t = std::clamp(p[axis], -halfHeight, halfHeight);
    btVector3 q(0, 0, 0);
    q[axis] = t;
    return (p - q).length2();
  };
  if (segmentDistance2(a) <= r * r) return false;
  bool found = false;
  LocalHit best{2, {}};
  // The side: the ray's part across the axis meets a circle of radius r.
  btVector3 d = b - a, da = d, pa = a;
  da[axis] = 0;
  pa[axis] = 0;
  btScalar qa = da.dot(da), qb = pa.dot(da), qc = pa.dot(pa) - r * r;
  if (qa > 0) {
    btScalar disc = qb * qb - qa * qc;
    if (disc >= 0) {
      btScalar t = (-qb - std::sqrt(disc)) / qa;
      btVector3 p = a + d * t;
      if (t >= 0 && t <= 1 && std::fabs(p[axis]) <= halfHeight) {
        btVector3 n = p;
        n[axis] = 0;
        best = {t, n / r};
        found = true;
      }
    }
  }
  for (btScalar sign : {btScalar(1), btScalar(-1)}) {
    LocalHit h;
    btVector3 c = top * sign;
    if (RaySphere(a - c, b - c, r, &h) && h.fraction < best.fraction) {
      best = h;
      found = true;
    }
  }
  if (found) *out = best;
  return found;
}

}  // namespace

// Where a ray from `from` to `to` (world space) first enters one collision object.
bool RayObject(const btCollisionObject* co, const btVector3& from, const btVector3& to, LocalHit* out) {
  const btCollisionShape* shape = co->getCollisionShape();
  const btTransform& t = co->getWorldTransform();
  if (shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
    // Bullet's own walk over the cells the ray crosses, with its chunk accelerator.
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(co),
                                    shape, t, cb);
    if (!cb.hasHit()) return false;
    *out = {cb.m_closestHitFraction, cb.m_hitNormalWorld};
    return true;
  }
  // Primitives: exact closed forms in the shape's own space (Bullet's general convex ray
  // cast costs about 0.7 us a shape, which a field of 10,000 colliders cannot afford).
  btTransform inv = t.inverse();
  btVector3 a = inv * from, b = inv * to;
  LocalHit h;
  bool hit = false;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      if (std::fabs(a.x()) <= half.x() && std::fabs(a.y()) <= half.y() && std::fabs(a.z()) <= half.z()) return false;
      h.fraction = 1;
      hit = btRayAabb(a, b, -half, half, h.fraction, h.normal);
      // btRayAabb gives the normal of the face entered pointing into the box: ours face the ray.
      h.normal = -h.normal;
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      hit = RaySphere(a, b, static_cast<const btSphereShape*>(shape)->getRadius(), &h);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(shape);
      hit = RayCapsule(a, b, c->getRadius(), c->getHalfHeight(), c->getUpAxis(), &h);
      break;
    }
    default: return false;
  }
  if (!hit) return false;
  *out = {h.fraction, t.getBasis() * h.normal};
  return true;
}

bool RayWalk::process(const btBroadphaseProxy* proxy) {
  // Rays are of the default group; bodies without colliders take no part.
  if (!(proxy->m_collisionFilterMask & btBroadphaseProxy::DefaultFilter)) return true;
  auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!co->getUserPointer() || (!triggers && IsTrigger(co))) return true;
  LocalHit h;
  if (!RayObject(co, from, to, &h)) return true;
  if (all) hits.push_back({co, h});
  else if (hits.empty()) hits.push_back({co, h});
  else if (h.fraction < hits[0].at.fraction ||
           (h.fraction == hits[0].at.fraction && ProxyOf(co)->order < ProxyOf(hits[0].co)->order))
    hits[0] = {co, h};
  return true;
}

}  // namespace rt::physicsdetail
