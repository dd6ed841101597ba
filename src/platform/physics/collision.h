// What the physics world reports: ray hits, contacts, and the listener interface through
// which components hear of collisions and triggers.
#pragma once
#include "platform/core/math.h"

namespace rt {

class Collider;
class Object;
class Rigidbody;
class Transform;

// One collider struck by a ray.
struct RaycastHit {
  Collider* collider = nullptr;  // the collider struck (a Component)
  Object* object = nullptr;      // the collider's object
  Vector3 point{};               // where the ray met the surface, world space
  Vector3 normal{};              // the surface normal there, unit length
  float distance = 0;            // from the ray's origin to `point`

  Transform* transform() const;  // the struck object's transform
  Rigidbody* rigidbody() const;  // the struck collider's rigid body, or nullptr
};

// A contact as one side of it sees it: everything is about the *other* side.
struct Collision {
  Object* gameObject = nullptr;    // the other object
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's rigid body, or nullptr
  Vector3 point{};                 // a contact point, world space
  Vector3 normal{};                // pointing from the other collider towards this one
  Vector3 relativeVelocity{};      // the other's velocity minus this one's, at contact time
};

// Components that derive from this (besides rt::Behaviour) hear of contacts of the colliders
// on their object. Reported after each physics step; a contact needs a Rigidbody on at least
// one of the two objects (a kinematic one is enough).
class CollisionListener {
 public:
  virtual ~CollisionListener() = default;
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  // `other` is the collider on the other object; either side may be the trigger.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace rt
