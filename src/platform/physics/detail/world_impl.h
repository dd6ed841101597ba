// Internal to the physics module: what the world keeps in Bullet (physicsdetail::BulletWorld) and
// the small pieces its parts share (body sync, contacts, queries).
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/bullet_records.h"
#include "platform/physics/collider.h"

namespace rt {

class Collider;
class Rigidbody;

namespace physicsdetail {

struct Pose {
  Vector3 pos;
  Quaternion rot;
  Vector3 scale;
};

inline bool IsTrigger(const btCollisionObject* co) {
  return (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

inline PhysicsProxy* ProxyOf(const btCollisionObject* co) { return static_cast<PhysicsProxy*>(co->getUserPointer()); }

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

struct BulletWorld {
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
  std::size_t addedSinceOptimize = 0;      // colliders put in the broadphase tree one by one
  std::map<ContactKey, Contact> contacts;  // touching after the last step

  BulletWorld() {
    world.setForceUpdateAllAabbs(false);  // static colliders' boxes change only when they move
  }
  ~BulletWorld();

  // Takes an object's records out of the world (its body hands its motion back to the
  // Rigidbody's fields).
  void Teardown(PhysicsEntry& e);
  // Puts an object's switched-on colliders and body into the world at its pose.
  void Build(PhysicsEntry& e, const std::vector<Collider*>& colliders, Rigidbody* rb, Vector3 gravity);
  // After a step: what touches now against what touched after the last step, told to the
  // colliders' listeners as enter and exit callbacks.
  void ReportContacts();
};

}  // namespace physicsdetail
}  // namespace rt
