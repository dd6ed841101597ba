// The walking rig's mover: a capsule that moves by Move(), stopped and slid along by the
// world's solid colliders and the terrain, climbing ledges up to `stepOffset`.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace rt {

// Which sides the last Move touched something on.
enum CollisionFlags : unsigned {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

class CharacterMover : public Behaviour {
 public:
  float height = 2.0f;  // capsule end to end
  float radius = 0.5f;
  Vector3 center{};         // capsule centre from the object's origin
  float stepOffset = 0.3f;  // ledges up to this high are climbed
  float slopeLimit = 45;    // degrees: steeper ground is a wall
  float skinWidth = 0.02f;  // gap kept from surfaces, so a move never starts inside one

  static void Reflect(ClassBuilder<CharacterMover>& c);

  // Moves by `motion` (world units, not per second), sliding along what it meets. Returns
  // which sides touched something. Solid colliders only: triggers, and colliders on this
  // object and its children, are passed through.
  unsigned Move(Vector3 motion);
  // Standing on walkable ground after the last Move.
  bool isGrounded() const { return grounded_; }
  unsigned collisionFlags() const { return flags_; }
  // The displacement the last Move made.
  Vector3 lastMotion() const { return lastMotion_; }

 private:
  bool grounded_ = false;
  unsigned flags_ = kCollidedNone;
  Vector3 lastMotion_{};
};

}  // namespace rt
