// Removes a bullet that touches its object; the same rule as BulletHit, kept as its own
// component because scenes carry both names.
#pragma once
#include "platform/core/runtime.h"
#include "platform/physics/collision.h"

class Bulletdestroy : public rt::Behaviour, public rt::CollisionListener {
 public:
  void OnCollisionEnter(const rt::Collision& collision) override;
  void OnTriggerEnter(rt::Collider& other) override;
  static void Reflect(rt::ClassBuilder<Bulletdestroy>& c);
};
