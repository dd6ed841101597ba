// Body sync: each object's colliders and rigid body built into Bullet, torn down, and kept up
// to date with the object's pose and fields before every step and query.
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/rigidbody.h"

namespace rt {

using namespace physicsdetail;

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Pose PoseOf(const Object& o) {
  const Transform& t = o.transform();
  return {t.position(), t.rotation(), t.lossyScale()};
}

// Where the Bullet object of a collider sits for its object's pose.
btTransform ColliderTransform(const ColliderShape& d, const Pose& p) {
  if (d.kind == ColliderShape::Kind::Heightfield) {
    // Bullet centres a heightfield on its bounding box; the grid's corner sits at the origin.
    Vector3 mid{(d.columns - 1) * d.cellX * 0.5f, (d.minHeight + d.maxHeight) * 0.5f, (d.rows - 1) * d.cellZ * 0.5f};
    // The identity rotation and unscaled offset keep terrain upright whatever the object's turn or
    // scale. A grid of 5 by 5 points with 2-unit cells and heights from 0 to 10 is centred at (4,
    // 5, 4) from the object's position.
    return btTransform(btQuaternion::getIdentity(), ToBt(p.pos + mid));
  }
  // The centre is scaled in local axes before it is rotated; the other order would skew it under
  // uneven scale. A negative scale also mirrors the centre here, while MakeShape ignores the sign.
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
      // A half extent of 0.1 gives a margin of 0.01, a half extent of 1 stops at the cap of 0.04,
      // and a flat box gets 0.
      box->setMargin(std::max(0.0f, std::min(0.04f, smallest * 0.1f)));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      // A sphere cannot become an ellipsoid, so the largest axis wins: radius 0.5 under scale (1,
      // 3, 2) becomes 1.5.
      return std::make_unique<btSphereShape>(std::fabs(d.radius) * std::max({s.x, s.y, s.z}));
    case ColliderShape::Kind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      float axisScale = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
      float across = axis == 0 ? MaxAbs(s.y, s.z) : (axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y));
      float r = std::fabs(d.radius) * across;
      float h = std::max(std::fabs(d.height) * axisScale, 2 * r);
      // Bullet wants the length between the cap centres, not end to end. Height 2 with radius 0.5
      // gives 1; height 0.5 with the same radius is first raised to 1, which leaves 0, a plain
      // sphere.
      float cylinder = h - 2 * r;
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShape::Kind::Heightfield: {
      auto hf =
          std::make_unique<btHeightfieldTerrainShape>(d.columns, d.rows, d.heights, d.minHeight, d.maxHeight, 1, false);
      // Bullet's grid has unit spacing, so the cell sizes go in as scaling while the heights stay
      // as they are. The shape reads the owner's height array in place and must be gone before
      // that array is.
      hf->setLocalScaling(btVector3(d.cellX, 1, d.cellZ));
      hf->buildAccelerator();  // lets long rays skip whole chunks that lie below them
      return hf;
    }
  }
  return nullptr;
}

// Drag as Bullet's damping: the fraction of velocity lost per second.
float Damping(float drag) { return drag <= 0 ? 0.0f : 1.0f - std::exp(-drag); }

// True when the entry's fields no longer match what was built.
bool Stale(const PhysicsEntry& e, const Pose& pose, bool checkFields) {
  for (const auto& p : e.proxies) {
    // Scale is baked into the shape, so changing it means a rebuild; position and rotation are
    // only written to the Bullet object, by SyncEntry.
    if (p->desc.kind != ColliderShape::Kind::Heightfield && !(pose.scale == p->scale)) return true;
    if (!checkFields) continue;
    if (!(p->collider->Shape() == p->desc)) return true;
    if (p->collider->isTrigger != IsTrigger(p->co)) return true;
  }
  if (!checkFields) return false;
  if (const PhysicsBody* b = e.body.get()) {
    const Rigidbody& rb = *b->rb;
    // These three decide inertia, collision flags and filter group, so they are changed by
    // rebuilding. Drag, gravity and velocity are updated in place by SyncEntry.
    if (rb.mass != b->mass || rb.isKinematic != b->kinematic || rb.freezeRotation != b->freeze) return true;
  }
  return false;
}

}  // namespace

BulletWorld::~BulletWorld() {
  for (auto& [id, e] : entries) Teardown(e);
}

// Empties the entry but leaves it in the map. Velocities and unspent force are saved in the
// Rigidbody, where a following Build picks them up, so the component must still be alive here.
void BulletWorld::Teardown(PhysicsEntry& e) {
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
    // Contacts are keyed by a pair of proxy orders. A rebuilt collider gets a new order, so pairs
    // under the old one would never match again.
    std::erase_if(contacts, [&](const auto& kv) { return kv.first.first == p->order || kv.first.second == p->order; });
  }
  proxyCount -= e.proxies.size();
  e.proxies.clear();
  e.body.reset();
}

// Expects an entry with no proxies or body, either new or just torn down. With a Rigidbody, the
// first collider lends its shape to the btRigidBody, and the remaining colliders get collision
// objects of their own.
void BulletWorld::Build(PhysicsEntry& e, const std::vector<Collider*>& colliders, Rigidbody* rb, Vector3 gravity) {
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
    // The field is kept as given, even when 1 is used in its place below; otherwise Stale would
    // see a mass of 0 as changed at every check and rebuild without end.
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
    // This is the mode in effect, which a heightfield can force to kinematic, while the kinematic
    // member keeps the requested value for Stale to compare.
    b->dynamic = !kinematic;
    btCollisionShape* shape = first ? first->shape.get() : nullptr;
    if (!shape) {
      b->placeholder = std::make_unique<btSphereShape>(0.05f);
      shape = b->placeholder.get();
    }
    btVector3 inertia(0, 0, 0);
    if (!kinematic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape, inertia);
    // Bullet multiplies velocity by (1 - damping)^dt, which here equals exp(-drag * dt). A drag of
    // 1 gives a damping of about 0.632 and leaves some 37% of the speed after one second.
    info.m_linearDamping = Damping(rb->drag);
    info.m_angularDamping = Damping(rb->angularDrag);
    info.m_friction = 0.6f;
    b->body = std::make_unique<btRigidBody>(info);
    btRigidBody* bt = b->body.get();
    bt->setWorldTransform(first ? ColliderTransform(first->desc, pose) : btTransform(ToBt(pose.rot), ToBt(pose.pos)));
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
    // they must start out equal.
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
    // With an empty mask the placeholder sphere pairs with nothing; it is there only to give the
    // body a shape and inertia.
    if (!first) group = kGroupPlaceholder, mask = 0;
    world.addRigidBody(bt, group, mask);
    // This must follow addRigidBody, which gives a dynamic body the world's gravity and would
    // overwrite a useGravity of false.
    bt->setGravity(rb->useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    if (!kinematic) {
      bt->setLinearVelocity(ToBt(rb->velocity_));
      bt->setAngularVelocity(ToBt(rb->angularVelocity_));
      bt->applyCentralForce(ToBt(rb->pendingForce_));
    }
    rb->pendingForce_ = {};
    // Matching the mirror to the field keeps the next SyncEntry from taking the starting velocity
    // for a new assignment.
    b->velocityMirror = rb->velocity_;
    bt->setUserPointer(first);
    if (first) {
      // This proxy's own stays null, which is how Teardown and SyncEntry know that the body stands
      // in for it.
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

// Rebuilds everything held for one object from its components that are switched on now. Only the
// first such Rigidbody counts, and an object left with neither collider nor body loses its entry.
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
  // Only the last id is compared, so an id can appear twice; that costs no more than a repeated
  // check or rebuild.
  if (impl_->fresh.empty() || impl_->fresh.back() != object.id()) impl_->fresh.push_back(object.id());
}

void PhysicsWorld::SyncTransforms() { SyncAll(true); }

void PhysicsWorld::SyncAll(bool checkFields) {
  // Stale entries are rebuilt after the walk, so the walk never sees a changing map.
  std::vector<Object*> rebuild;
  for (auto& [id, e] : impl_->entries)
    if (!SyncEntry(e, checkFields)) rebuild.push_back(e.object);
  for (Object* o : rebuild) Refresh(*o);
  // Taken after the rebuilds, so that QuerySync can skip the full walk until another transform
  // changes.
  impl_->syncedAt = Transform::changeCount();
  if (checkFields) impl_->fresh.clear();  // every field was just read
  OptimizeIfGrown();
}

// Small worlds wait for more than 64 additions and large ones for more than an eighth of their
// proxies: with 1600 proxies, the 201st addition triggers it.
void PhysicsWorld::OptimizeIfGrown() {
  // A tree grown by single inserts (a scene load) is slow to walk; rebuilding it top-down
  // makes ray casts several times faster, and costs about what the inserts did.
  if (impl_->addedSinceOptimize > std::max<std::size_t>(64, impl_->proxyCount / 8)) {
    impl_->broadphase.optimize();
    impl_->addedSinceOptimize = 0;
  }
}

// Returns false, with nothing written, when the entry needs a rebuild. The caller does that later,
// since Refresh can change the map and the fresh list being walked.
bool PhysicsWorld::SyncEntry(PhysicsEntry& e, bool checkFields) {
  Pose pose = PoseOf(*e.object);
  if (Stale(e, pose, checkFields)) return false;
  if (PhysicsBody* b = e.body.get()) {
    btRigidBody* bt = b->body.get();
    // The comparison is with the pose last written, so a pose that came from the simulation itself
    // does not count as a move by code.
    bool moved = !(pose.pos == b->writtenPos) || !(pose.rot == b->writtenRot);
    if (!b->dynamic || moved) {
      // Kinematic bodies follow their object; a dynamic one moved by code is teleported.
      btTransform t = b->proxy ? ColliderTransform(b->proxy->desc, pose) : btTransform(ToBt(pose.rot), ToBt(pose.pos));
      bt->setWorldTransform(t);
      bt->setInterpolationWorldTransform(t);
      if (b->dynamic) bt->activate(true);
      b->writtenPos = pose.pos;
      b->writtenRot = pose.rot;
      // Ray casts and sweeps find objects through their bounding boxes, so a moved body with an
      // old box would be missed at its new place.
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
      // A sleeping body is not simulated, so without waking it would hang in place after gravity
      // is switched on.
      bt->activate(true);
    }
    float damping = Damping(b->rb->drag), angular = Damping(b->rb->angularDrag);
    // Damping yields 0 to 1, the range Bullet clamps to, so the values agree after one write.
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
    // With no fresh entries the walk still compares scales and poses but skips the collider and
    // body fields that only a rebuild can apply.
    SyncAll(!impl_->fresh.empty());
    return;
  }
  std::vector<Object*> rebuild;
  for (unsigned long long id : impl_->fresh) {
    // Looked up by id, because a later Refresh may have erased the entry.
    auto it = impl_->entries.find(id);
    if (it != impl_->entries.end() && !SyncEntry(it->second, true)) rebuild.push_back(it->second.object);
  }
  // Refresh may append to the fresh list, which could invalidate the loop above, so rebuilds wait
  // until it ends. The list is not cleared here: its entries are checked again at each query until
  // a full field check.
  for (Object* o : rebuild) Refresh(*o);
  OptimizeIfGrown();
}

}  // namespace rt
