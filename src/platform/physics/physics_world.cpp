// The physics world on Bullet: records of colliders and bodies refreshed from their objects,
// the fixed step with contact reports, ray casts and capsule sweeps.
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/missing_service.h"
#include "platform/core/object.h"
#include "platform/physics/bullet_records.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace rt {

DINO_SERVICE(PhysicsWorld)

namespace {

// Rays are cut at 100 km: far beyond any level, and short enough for float precision.
constexpr float kMaxRayLength = 100000.0f;
// A closest-hit ray is cast in pieces of 16 m, 32 m, 64 m ... overlapping by 1 cm.
constexpr float kFirstPiece = 16.0f;
constexpr float kPieceOverlap = 0.01f;
// Contact points closer than this count as touching.
constexpr float kTouchDistance = 0.01f;

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

struct Pose {
  Vector3 pos;
  Quaternion rot;
  Vector3 scale;
};

Pose PoseOf(const Object& o) {
  const Transform& t = o.transform();
  return {t.position(), t.rotation(), t.lossyScale()};
}

// Where the Bullet object of a collider sits for its object's pose.
btTransform ColliderTransform(const ColliderShape& d, const Pose& p) {
  if (d.kind == ColliderShape::Kind::Heightfield) {
    // Bullet centres a heightfield on its bounding box; the grid's corner sits at the origin.
    Vector3 mid{(d.columns - 1) * d.cellX * 0.5f, (d.minHeight + d.maxHeight) * 0.5f, (d.rows - 1) * d.cellZ * 0.5f};
    return btTransform(btQuaternion::getIdentity(), ToBt(p.pos + mid));
  }
  Vector3 origin = p.pos + p.rot * Vector3::Scale(p.scale, d.center);
  return btTransform(ToBt(p.rot), ToBt(origin));
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& d, Vector3 scale) {
  Vector3 s = Abs(scale);
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      Vector3 half = Vector3::Scale(Abs(d.size), s) * 0.5f;
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside a box; keep it small against thin boxes.
      float smallest = std::min({half.x, half.y, half.z});
      box->setMargin(std::max(0.0f, std::min(0.04f, smallest * 0.1f)));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::fabs(d.radius) * std::max({s.x, s.y, s.z}));
    case ColliderShape::Kind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      float axisScale = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
      float across = axis == 0 ? MaxAbs(s.y, s.z) : (axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y));
      float r = std::fabs(d.radius) * across;
      float h = std::max(std::fabs(d.height) * axisScale, 2 * r);
      float cylinder = h - 2 * r;
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShape::Kind::Heightfield: {
      auto hf = std::make_unique<btHeightfieldTerrainShape>(d.columns, d.rows, d.heights, d.minHeight, d.maxHeight, 1,
                                                            false);
      hf->setLocalScaling(btVector3(d.cellX, 1, d.cellZ));
      hf->buildAccelerator();  // lets long rays skip whole chunks that lie below them
      return hf;
    }
  }
  return nullptr;
}

bool IsTrigger(const btCollisionObject* co) {
  return (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

PhysicsProxy* ProxyOf(const btCollisionObject* co) { return static_cast<PhysicsProxy*>(co->getUserPointer()); }

// Drag as Bullet's damping: the fraction of velocity lost per second.
float Damping(float drag) { return drag <= 0 ? 0.0f : 1.0f - std::exp(-drag); }

// The nearest point where a ray (from `a` to `b`, in the shape's own space) enters the shape,
// as a fraction of the way; rays that start inside a shape do not strike it.
struct LocalHit {
  btScalar fraction;
  btVector3 normal;
};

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
    default:
      return false;
  }
  if (!hit) return false;
  *out = {h.fraction, t.getBasis() * h.normal};
  return true;
}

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
  bool process(const btBroadphaseProxy* proxy) override {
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
};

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

using ContactKey = std::pair<std::uint64_t, std::uint64_t>;

// A touching pair after a step, lower registration order first.
struct Contact {
  Collider* a;
  Collider* b;
  bool trigger;
  Vector3 point;
  Vector3 normal;  // from b towards a
  Vector3 velocityA, velocityB;
};

// The velocity a body came into the step with (contacts report the approach, not the rebound).
Vector3 BodyVelocity(const PhysicsProxy* p) { return p->body ? p->body->stepVelocity : Vector3{}; }

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // By object id: a stable order for refreshes and contact reports.
  std::map<unsigned long long, PhysicsEntry> entries;
  // Objects rebuilt since the last full refresh: their fields are read again at every query,
  // so a collider sized by code right after it was added is seen at once.
  std::vector<unsigned long long> fresh;
  std::uint64_t syncedAt = ~0ull;  // Transform::changeCount() at the last full refresh
  std::uint64_t nextOrder = 1;
  std::size_t proxyCount = 0;
  std::size_t addedSinceOptimize = 0;  // colliders put in the broadphase tree one by one
  std::map<ContactKey, Contact> contacts;  // touching after the last step

  Impl() {
    world.setForceUpdateAllAabbs(false);  // static colliders' boxes change only when they move
  }
  ~Impl() {
    for (auto& [id, e] : entries) Teardown(e);
  }

  void Teardown(PhysicsEntry& e) {
    if (PhysicsBody* b = e.body.get()) {
      Rigidbody* rb = b->rb;
      rb->velocity_ = FromBt(b->body->getLinearVelocity());
      rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
      if (b->dynamic) rb->pendingForce_ += FromBt(b->body->getTotalForce());  // not yet stepped
      rb->body_ = nullptr;
      world.removeRigidBody(b->body.get());
    }
    for (auto& p : e.proxies) {
      if (p->own) world.removeCollisionObject(p->own.get());
      std::erase_if(contacts, [&](const auto& kv) { return kv.first.first == p->order || kv.first.second == p->order; });
    }
    proxyCount -= e.proxies.size();
    e.proxies.clear();
    e.body.reset();
  }

  void Build(PhysicsEntry& e, const std::vector<Collider*>& colliders, Rigidbody* rb, Vector3 gravity) {
    Object& o = *e.object;
    Pose pose = PoseOf(o);
    for (Collider* c : colliders) {
      auto p = std::make_unique<PhysicsProxy>();
      p->collider = c;
      p->object = &o;
      p->order = nextOrder++;
      p->desc = c->Shape();
      p->scale = pose.scale;
      p->pos = pose.pos;
      p->rot = pose.rot;
      p->shape = MakeShape(p->desc, pose.scale);
      e.proxies.push_back(std::move(p));
    }
    proxyCount += e.proxies.size();
    addedSinceOptimize += e.proxies.size() + (rb ? 1 : 0);

    PhysicsBody* body = nullptr;
    if (rb) {
      auto b = std::make_unique<PhysicsBody>();
      body = b.get();
      b->rb = rb;
      b->mass = rb->mass;
      b->kinematic = rb->isKinematic;
      b->freeze = rb->freezeRotation;
      b->gravity = rb->useGravity;
      float mass = rb->mass > 0 ? rb->mass : 1.0f;
      if (rb->mass <= 0) Log::Warning("Rigidbody on " + o.path() + ": mass must be above 0; using 1");
      PhysicsProxy* first = e.proxies.empty() ? nullptr : e.proxies.front().get();
      bool kinematic = rb->isKinematic;
      if (first && first->desc.kind == ColliderShape::Kind::Heightfield && !kinematic) {
        Log::Warning("Rigidbody on " + o.path() + ": a heightfield cannot be dynamic; the body is kinematic");
        kinematic = true;
      }
      b->dynamic = !kinematic;
      btCollisionShape* shape = first ? first->shape.get() : nullptr;
      if (!shape) {
        b->placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = b->placeholder.get();
      }
      btVector3 inertia(0, 0, 0);
      if (!kinematic) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape, inertia);
      info.m_linearDamping = Damping(rb->drag);
      info.m_angularDamping = Damping(rb->angularDrag);
      info.m_friction = 0.6f;
      b->body = std::make_unique<btRigidBody>(info);
      btRigidBody* bt = b->body.get();
      bt->setWorldTransform(first ? ColliderTransform(first->desc, pose)
                                  : btTransform(ToBt(pose.rot), ToBt(pose.pos)));
      bt->setInterpolationWorldTransform(bt->getWorldTransform());
      b->offset = first ? Vector3::Scale(pose.scale, first->desc.center) : Vector3{};
      int flags = bt->getCollisionFlags();
      if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        bt->setActivationState(DISABLE_DEACTIVATION);
      }
      if (first && first->collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      bt->setCollisionFlags(flags);
      if (rb->freezeRotation) bt->setAngularFactor(0);
      int group = kinematic ? kGroupKinematic : kGroupDynamic, mask = kMaskAll;
      if (!first) group = kGroupPlaceholder, mask = 0;
      world.addRigidBody(bt, group, mask);
      bt->setGravity(rb->useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
      if (!kinematic) {
        bt->setLinearVelocity(ToBt(rb->velocity_));
        bt->setAngularVelocity(ToBt(rb->angularVelocity_));
        bt->applyCentralForce(ToBt(rb->pendingForce_));
      }
      rb->pendingForce_ = {};
      b->velocityMirror = rb->velocity_;
      bt->setUserPointer(first);
      if (first) {
        first->co = bt;
        first->body = body;
        b->proxy = first;
      }
      b->writtenPos = pose.pos;
      b->writtenRot = pose.rot;
      rb->body_ = body;
      e.body = std::move(b);
    }

    for (auto& p : e.proxies) {
      if (body && body->proxy == p.get()) continue;
      p->body = body;
      p->own = std::make_unique<btCollisionObject>();
      btCollisionObject* co = p->own.get();
      co->setCollisionShape(p->shape.get());
      co->setWorldTransform(ColliderTransform(p->desc, pose));
      co->setUserPointer(p.get());
      int flags = 0;
      if (p->collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      int group = kGroupStatic, mask = kMaskStatic;
      if (body) {
        // Further colliders of a body's object follow the object, and never touch the body.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        group = kGroupKinematic;
        mask = kMaskAll;
        co->setIgnoreCollisionCheck(body->body.get(), true);
        body->body->setIgnoreCollisionCheck(co, true);
      } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
      }
      co->setCollisionFlags(flags);
      world.addCollisionObject(co, group, mask);
      p->co = co;
    }
  }

  // True when the entry's fields no longer match what was built.
  static bool Stale(const PhysicsEntry& e, const Pose& pose, bool checkFields) {
    for (const auto& p : e.proxies) {
      if (p->desc.kind != ColliderShape::Kind::Heightfield && !(pose.scale == p->scale)) return true;
      if (!checkFields) continue;
      if (!(p->collider->Shape() == p->desc)) return true;
      if (p->collider->isTrigger != IsTrigger(p->co)) return true;
    }
    if (!checkFields) return false;
    if (const PhysicsBody* b = e.body.get()) {
      const Rigidbody& rb = *b->rb;
      if (rb.mass != b->mass || rb.isKinematic != b->kinematic || rb.freezeRotation != b->freeze) return true;
    }
    return false;
  }
};

// ---------------------------------------------------------------- the service

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  // Components still pointing here (an engine torn down around live objects) let go.
  for (auto& [id, e] : impl_->entries) {
    for (auto& p : e.proxies) p->collider->world_ = nullptr;
    if (e.body) e.body->rb->world_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (PhysicsWorld* w = engine.GetService<PhysicsWorld>()) return *w;
  return *engine.AddService<PhysicsWorld>(engine);
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->proxyCount; }

void PhysicsWorld::SetGravity(Vector3 g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (auto& [id, e] : impl_->entries)
    if (e.body && e.body->gravity) {
      e.body->body->setGravity(ToBt(g));
      e.body->body->activate(true);
    }
}

void PhysicsWorld::Refresh(Object& object) {
  std::vector<Collider*> colliders;
  Rigidbody* rb = nullptr;
  for (const auto& c : object.components()) {
    if (!c->isActiveAndEnabled() || c->destroyed()) continue;
    if (auto* col = dynamic_cast<Collider*>(c.get())) colliders.push_back(col);
    else if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && !rb) rb = r;
  }
  auto it = impl_->entries.find(object.id());
  if (it != impl_->entries.end()) impl_->Teardown(it->second);
  if (colliders.empty() && !rb) {
    if (it != impl_->entries.end()) impl_->entries.erase(it);
    return;
  }
  if (it == impl_->entries.end()) it = impl_->entries.emplace(object.id(), PhysicsEntry{}).first;
  it->second.object = &object;
  impl_->Build(it->second, colliders, rb, gravity_);
  if (impl_->fresh.empty() || impl_->fresh.back() != object.id()) impl_->fresh.push_back(object.id());
}

void PhysicsWorld::SyncTransforms() { SyncAll(true); }

void PhysicsWorld::SyncAll(bool checkFields) {
  // Stale entries are rebuilt after the walk, so the walk never sees a changing map.
  std::vector<Object*> rebuild;
  for (auto& [id, e] : impl_->entries)
    if (!SyncEntry(e, checkFields)) rebuild.push_back(e.object);
  for (Object* o : rebuild) Refresh(*o);
  impl_->syncedAt = Transform::changeCount();
  if (checkFields) impl_->fresh.clear();  // every field was just read
  OptimizeIfGrown();
}

void PhysicsWorld::OptimizeIfGrown() {
  // A tree grown by single inserts (a scene load) is slow to walk; rebuilding it top-down
  // makes ray casts several times faster, and costs about what the inserts did.
  if (impl_->addedSinceOptimize > std::max<std::size_t>(64, impl_->proxyCount / 8)) {
    impl_->broadphase.optimize();
    impl_->addedSinceOptimize = 0;
  }
}

bool PhysicsWorld::SyncEntry(PhysicsEntry& e, bool checkFields) {
  Pose pose = PoseOf(*e.object);
  if (Impl::Stale(e, pose, checkFields)) return false;
  if (PhysicsBody* b = e.body.get()) {
    btRigidBody* bt = b->body.get();
    bool moved = !(pose.pos == b->writtenPos) || !(pose.rot == b->writtenRot);
    if (!b->dynamic || moved) {
      // Kinematic bodies follow their object; a dynamic one moved by code is teleported.
      btTransform t = b->proxy ? ColliderTransform(b->proxy->desc, pose) : btTransform(ToBt(pose.rot), ToBt(pose.pos));
      bt->setWorldTransform(t);
      bt->setInterpolationWorldTransform(t);
      if (b->dynamic) bt->activate(true);
      b->writtenPos = pose.pos;
      b->writtenRot = pose.rot;
      if (moved) impl_->world.updateSingleAabb(bt);
    }
    if (b->dynamic && !(b->rb->velocity_ == b->velocityMirror)) {
      // The velocity field was set as a field (a scenario, the scene): it wins.
      bt->setLinearVelocity(ToBt(b->rb->velocity_));
      bt->activate(true);
      b->velocityMirror = b->rb->velocity_;
    }
    if (b->gravity != b->rb->useGravity) {
      b->gravity = b->rb->useGravity;
      bt->setGravity(b->gravity ? ToBt(gravity_) : btVector3(0, 0, 0));
      bt->activate(true);
    }
    float damping = Damping(b->rb->drag), angular = Damping(b->rb->angularDrag);
    if (bt->getLinearDamping() != damping || bt->getAngularDamping() != angular) bt->setDamping(damping, angular);
  }
  for (auto& p : e.proxies) {
    if (!p->own) continue;
    if (pose.pos == p->pos && pose.rot == p->rot) continue;
    p->own->setWorldTransform(ColliderTransform(p->desc, pose));
    impl_->world.updateSingleAabb(p->own.get());
    p->pos = pose.pos;
    p->rot = pose.rot;
  }
  return true;
}

void PhysicsWorld::QuerySync() {
  // A full refresh when anything moved; else only the objects rebuilt since the last one,
  // whose fields may have been set by code after their colliders were switched on.
  if (Transform::changeCount() != impl_->syncedAt) {
    SyncAll(!impl_->fresh.empty());
    return;
  }
  std::vector<Object*> rebuild;
  for (unsigned long long id : impl_->fresh) {
    auto it = impl_->entries.find(id);
    if (it != impl_->entries.end() && !SyncEntry(it->second, true)) rebuild.push_back(it->second.object);
  }
  for (Object* o : rebuild) Refresh(*o);
  OptimizeIfGrown();
}

void PhysicsWorld::OnPhysicsStep(float dt) {
  SyncTransforms();
  for (auto& [id, e] : impl_->entries)
    if (e.body) e.body->stepVelocity = e.body->dynamic ? FromBt(e.body->body->getLinearVelocity()) : Vector3{};
  impl_->world.stepSimulation(dt, 0, dt);

  // Dynamic bodies move their objects.
  for (auto& [id, e] : impl_->entries) {
    PhysicsBody* b = e.body.get();
    if (!b || !b->dynamic || !b->body->isActive()) continue;
    b->rb->velocity_ = b->velocityMirror = FromBt(b->body->getLinearVelocity());
    const btTransform& t = b->body->getWorldTransform();
    Quaternion rot = FromBt(t.getRotation());
    Vector3 pos = FromBt(t.getOrigin()) - rot * b->offset;
    Transform& tr = e.object->transform();
    tr.SetRotation(rot);
    tr.SetPosition(pos);
    b->writtenPos = tr.position();
    b->writtenRot = tr.rotation();
  }

  // Contacts: what touches now against what touched after the last step.
  std::map<ContactKey, Contact> now;
  int n = impl_->dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
    PhysicsProxy* pa = ProxyOf(m->getBody0());
    PhysicsProxy* pb = ProxyOf(m->getBody1());
    if (!pa || !pb || m->getNumContacts() == 0) continue;
    int best = -1;
    for (int k = 0; k < m->getNumContacts(); ++k)
      if (m->getContactPoint(k).getDistance() <= kTouchDistance &&
          (best < 0 || m->getContactPoint(k).getDistance() < m->getContactPoint(best).getDistance()))
        best = k;
    if (best < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(best);
    Vector3 normalOnB = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
    Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
    bool swap = pb->order < pa->order;
    PhysicsProxy* a = swap ? pb : pa;
    PhysicsProxy* b = swap ? pa : pb;
    Contact c{a->collider, b->collider, a->collider->isTrigger || b->collider->isTrigger, point,
              swap ? -normalOnB : normalOnB, BodyVelocity(a), BodyVelocity(b)};
    now.emplace(ContactKey{a->order, b->order}, c);
  }
  std::vector<std::pair<bool, Contact>> events;  // (entered, contact)
  for (auto& [key, c] : now)
    if (!impl_->contacts.count(key)) events.push_back({true, c});
  for (auto& [key, c] : impl_->contacts)
    if (!now.count(key)) events.push_back({false, c});
  impl_->contacts = std::move(now);

  // Listeners may switch colliders off or on as they hear: everything they need was copied.
  auto tell = [](Collider& self, Collider& other, const Contact& c, bool entered, Vector3 normal, Vector3 vSelf,
                 Vector3 vOther) {
    std::vector<Component*> comps;
    for (const auto& comp : self.gameObject().components()) comps.push_back(comp.get());
    for (Component* comp : comps) {
      auto* l = dynamic_cast<CollisionListener*>(comp);
      if (!l || !comp->isActiveAndEnabled()) continue;
      if (c.trigger) {
        if (entered) l->OnTriggerEnter(other);
        else l->OnTriggerExit(other);
      } else {
        Collision col{&other.gameObject(), &other, other.attachedRigidbody(), c.point, normal, vOther - vSelf};
        if (entered) l->OnCollisionEnter(col);
        else l->OnCollisionExit(col);
      }
    }
  };
  for (auto& [entered, c] : events) {
    tell(*c.a, *c.b, c, entered, c.normal, c.velocityA, c.velocityB);
    tell(*c.b, *c.a, c, entered, -c.normal, c.velocityB, c.velocityA);
  }
}

// ---------------------------------------------------------------- queries

namespace {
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

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, TriggerHits triggers) {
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

// ---------------------------------------------------------------- rigid bodies

Vector3 Rigidbody::velocity() const {
  // A velocity set as a field waits for the next refresh; until then the field is the truth.
  if (!body_ || !(velocity_ == body_->velocityMirror)) return velocity_;
  return FromBt(body_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (!body_) {
    velocity_ = v;
    return;
  }
  if (!body_->dynamic) return;
  body_->body->setLinearVelocity(ToBt(v));
  body_->body->activate(true);
  velocity_ = body_->velocityMirror = v;
}

Vector3 Rigidbody::angularVelocity() const {
  return body_ ? FromBt(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!body_) {
    angularVelocity_ = w;
    return;
  }
  if (!body_->dynamic) return;
  body_->body->setAngularVelocity(ToBt(freezeRotation ? Vector3{} : w));
  body_->body->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  float m = mass > 0 ? mass : 1.0f;
  if (isKinematic) return;  // nothing pushes a kinematic body
  switch (mode) {
    case ForceMode::Impulse: SetVelocity(velocity() + force / m); return;
    case ForceMode::VelocityChange: SetVelocity(velocity() + force); return;
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      Vector3 f = mode == ForceMode::Force ? force : force * m;
      if (!body_) {
        pendingForce_ += f;
        return;
      }
      if (!body_->dynamic) return;
      body_->body->applyCentralForce(ToBt(f));
      body_->body->activate(true);
      return;
    }
  }
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (body_) return FromBt(body_->body->getCenterOfMassPosition());
  const Transform& t = transform();
  Collider* c = gameObject().GetComponent<Collider>();
  return c ? t.position() + t.rotation() * Vector3::Scale(t.lossyScale(), c->center) : t.position();
}

void Rigidbody::OnEnable() {
  world_ = &PhysicsWorld::Of(gameObject().engine());
  world_->Refresh(gameObject());
}

void Rigidbody::OnDisable() {
  if (world_) world_->Refresh(gameObject());
}

void Rigidbody::OnDestroy() {
  if (world_) world_->Refresh(gameObject());
  world_ = nullptr;
}

// ---------------------------------------------------------------- game-code helpers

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
