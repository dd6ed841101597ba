// Removes a bullet that touches its object (a backstop on scenery bullets should not pass).
#pragma once
#include "platform/core/runtime.h"
#include "platform/physics/collision.h"

class BulletHit : public rt::Behaviour, public rt::CollisionListener {
 public:
  void OnCollisionEnter(const rt::Collision& collision) override;
  void OnTriggerEnter(rt::Collider& other) override;
  static void Reflect(rt::ClassBuilder<BulletHit>& c);
};
