// Rigid bodies: mass, velocity and forces for an object with colliders. A dynamic body moves
// its object's transform after each physics step; a kinematic one follows the transform.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/physics/physics_world.h"

namespace rt {

struct PhysicsBody;  // the world's record of a body (defined by the physics world)

enum class ForceMode {
  Force,           // continuous, scaled by mass: over the next physics step
  Acceleration,    // continuous, mass ignored: over the next physics step
  Impulse,         // at once: velocity += impulse / mass (a change of momentum)
  VelocityChange,  // at once: velocity += change, mass ignored
};

class Rigidbody : public Behaviour {
 public:
  float mass = 1;  // kilograms; values <= 0 are read as 1 (with a warning)
  float drag = 0;  // linear damping, 0 none
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  // moved only by its transform; pushes but is never pushed
  bool freezeRotation = false;

  static void Reflect(ClassBuilder<Rigidbody>& c);

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second about each world axis
  void SetAngularVelocity(Vector3 w);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // The world position of the centre of mass (the first collider's centre).
  Vector3 worldCenterOfMass() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct physicsdetail::BulletWorld;
  PhysicsWorld* world_ = nullptr;
  PhysicsBody* body_ = nullptr;  // while in a world
  // Kept while out of a world (and carried across rebuilds of the body).
  Vector3 velocity_{}, angularVelocity_{};
  Vector3 pendingForce_{};  // Force and Acceleration asked for before the body existed
};

}  // namespace rt
