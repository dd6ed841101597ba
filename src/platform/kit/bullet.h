// The kit's ballistic bullet: flies with its muzzle speed and gravity's drop, casts a ray along
// each step's path and hands every struck hit receiver the ray hit; it ends at scenery or
// terrain, or once it has flown its range or lived its lifetime.
#pragma once
#include <functional>

#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/physics/collision.h"

namespace rt {
class Engine;
}

class AS_ActionCamera;
class AS_BulletHiter;

class AS_Bullet : public rt::Behaviour {
 public:
  // ---- Scene settings ----
  float Speed = 600;       // metres per second when launched without a speed of its own
  float GravityScale = 1;  // share of the world's gravity that pulls the bullet down
  float MaxRange = 400;    // metres of flight before it is spent
  float LifeTime = 3;      // seconds of flight before it is spent

  // ---- Flight state ----
  rt::Vector3 Velocity{};
  float Travelled = 0;          // metres flown
  float Age = 0;                // seconds flown
  int Strikes = 0;              // receivers struck
  bool Spent = false;           // the flight is over (the object goes at the end of the frame)
  rt::Object* Owner = nullptr;  // the rig that fired it; its colliders are never struck

  // Starts the flight at `position` along `direction` (need not be unit length) at `speed`
  // metres per second (Speed when 0 or less). The bullet reads the "Gun" setting here.
  void Launch(rt::Vector3 position, rt::Vector3 direction, float speed = 0);
  // One step of flight of `dt` seconds: moves, strikes, and ends the flight when it must.
  // Returns whether the bullet still flies. The kit service calls it each physics step.
  bool Step(float dt);
  rt::Vector3 position() const { return position_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Strikes on colliders that carry no hit receiver (ground, scenery) are reported here; the
  // rig counts them as missed shots.
  using MissHook = std::function<void(const rt::RaycastHit&)>;
  static void AddMissHook(MissHook hook);

  static void Reflect(rt::ClassBuilder<AS_Bullet>& c);

 private:
  void Finish(AS_BulletHiter* lastReceiver, const rt::RaycastHit* lastHit);
  bool OwnCollider(const rt::Object& struck) const;
  rt::Vector3 position_{};
  bool launched_ = false;
  bool registered_ = false;
  rt::Vector3 written_{};  // the pose last written to the transform
  rt::Vector3 writtenVelocity_{};
};
