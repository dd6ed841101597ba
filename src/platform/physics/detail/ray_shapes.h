// Internal to the physics module: the ray against one collider's shape, and the walk of the
// broadphase tree that tries it on every collider whose box a ray crosses.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace rt::physicsdetail {

// The nearest point where a ray (from `a` to `b`, in the shape's own space) enters the shape,
// as a fraction of the way; rays that start inside a shape do not strike it.
struct LocalHit {
  btScalar fraction;
  btVector3 normal;
};

// Where a ray from `from` to `to` (world space) first enters one collision object.
bool RayObject(const btCollisionObject* co, const btVector3& from, const btVector3& to, LocalHit* out);

// Walks the broadphase tree along a ray and tests each collider whose box it crosses.
struct RayWalk : btBroadphaseRayCallback {
  btVector3 from, to;
  bool triggers;
  bool all;  // every collider, or the nearest only
  struct Hit {
    const btCollisionObject* co;
    LocalHit at;
  };
  std::vector<Hit> hits;  // all: one per collider; nearest: at most one

  RayWalk(const btVector3& f, const btVector3& t, bool trig, bool every) : from(f), to(t), triggers(trig), all(every) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override;
};

}  // namespace rt::physicsdetail
