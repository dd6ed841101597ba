// Removes a bullet that touches its object.
#include "hunt/props/bullet_hit.h"

#include "platform/physics/collider.h"

// Destroys an object tagged "Bullet" whether it arrives as a collision or a trigger overlap; other
// objects are left alone.
void BulletHit::Reflect(rt::ClassBuilder<BulletHit>&) {}
DINO_COMPONENT(BulletHit)

void BulletHit::OnCollisionEnter(const rt::Collision& collision) {
  // The collision's object may be null, so it is tested first.
  if (collision.gameObject && collision.gameObject->CompareTag("Bullet")) rt::Destroy(collision.gameObject);
}

void BulletHit::OnTriggerEnter(rt::Collider& other) {
  if (other.gameObject().CompareTag("Bullet")) rt::Destroy(&other.gameObject());
}
