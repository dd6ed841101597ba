// Internal to the physics module (never included by game code): the Bullet objects that the
// world keeps for each collider and rigid body, and the conversions between rt and Bullet.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace rt {

class Object;
class Rigidbody;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

// Collision filter groups: static colliders never pair with each other.
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupPlaceholder = btBroadphaseProxy::DebrisFilter;  // a body without colliders
constexpr int kMaskStatic = kGroupDynamic | kGroupKinematic;
constexpr int kMaskAll = btBroadphaseProxy::AllFilter;

struct PhysicsBody;

// One switched-on collider in the world.
struct PhysicsProxy {
  Collider* collider = nullptr;
  Object* object = nullptr;
  std::uint64_t order = 0;  // registration order: ties in ray results, contact keys
  ColliderShape desc;       // as last built
  Vector3 scale{1, 1, 1};   // the object's world scale when built
  Vector3 pos{};            // the object's world pose at the last refresh
  Quaternion rot{};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> own;  // unless the collider is its body's shape
  btCollisionObject* co = nullptr;         // own.get(), or the body's btRigidBody
  PhysicsBody* body = nullptr;             // the object's body, when there is one
};

// One switched-on rigid body.
struct PhysicsBody {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> placeholder;  // when the object has no collider
  PhysicsProxy* proxy = nullptr;                  // the collider whose shape it uses
  Vector3 offset{};                               // body origin from the object's origin, in object axes (scaled)
  Vector3 writtenPos{};                           // the object's pose as the last step left it
  Quaternion writtenRot{};
  bool dynamic = true;
  Vector3 stepVelocity{};    // the velocity before the last step
  Vector3 velocityMirror{};  // the Rigidbody's velocity field as last written from the body
  // Fields as built, to notice changes.
  float mass = 1;
  bool kinematic = false, freeze = false, gravity = true;
};

// Everything the world holds for one object.
struct PhysicsEntry {
  Object* object = nullptr;
  std::vector<std::unique_ptr<PhysicsProxy>> proxies;
  std::unique_ptr<PhysicsBody> body;
};

}  // namespace rt
