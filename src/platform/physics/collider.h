// Colliders: the shapes that ray casts strike and bodies touch. They follow their object's
// world transform (scale included); a switched-off collider (disabled, or its object inactive)
// is not in the physics world at all.
#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace rt {

class PhysicsWorld;
class Rigidbody;

// What a collider looks like to the physics world, in the collider's own units (before the
// object's scale). Compared at each refresh, so a changed field rebuilds the shape.
struct ColliderShape {
  enum class Kind : std::uint8_t { Box, Sphere, Capsule, Heightfield };
  Kind kind = Kind::Box;
  Vector3 center{};       // offset from the object's origin, in its local axes
  Vector3 size{1, 1, 1};  // Box: full extents
  float radius = 0.5f;    // Sphere, Capsule
  float height = 2.0f;    // Capsule: end to end, caps included
  int direction = 1;      // Capsule: axis 0 x, 1 y, 2 z
  // Heightfield: a row-major grid (rows along z, points along x) of heights above the
  // object's origin; the owner keeps the data alive and bumps `version` when it changes.
  // A heightfield ignores the object's rotation and scale, as terrains do.
  const float* heights = nullptr;
  int columns = 0, rows = 0;
  float cellX = 1, cellZ = 1;
  float minHeight = 0, maxHeight = 0;
  std::uint64_t version = 0;

  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Behaviour {
 public:
  bool isTrigger = false;  // touched but never pushed; reported with OnTriggerEnter
  Vector3 center{};        // the shape's centre in the object's local space

  static void Reflect(ClassBuilder<Collider>& c);

  // The shape as it is now (fields read at each refresh of the physics world).
  virtual ColliderShape Shape() const = 0;
  // The rigid body this collider moves with (on the same object), or nullptr.
  Rigidbody* attachedRigidbody() const;

  // Subclasses that override these call the base.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Tells the world at once that Shape() now gives other data (a heightfield regrown): the
  // world drops what it built from the old data before anything can read it.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set while the collider is in a world
};

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};
  static void Reflect(ClassBuilder<BoxCollider>& c);
  ColliderShape Shape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void Reflect(ClassBuilder<SphereCollider>& c);
  ColliderShape Shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included (never less than two radii)
  int direction = 1;    // 0 x, 1 y, 2 z
  static void Reflect(ClassBuilder<CapsuleCollider>& c);
  ColliderShape Shape() const override;
};

}  // namespace rt
