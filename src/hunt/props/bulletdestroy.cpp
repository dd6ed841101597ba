// Removes a bullet that touches its object.
#include "hunt/props/bulletdestroy.h"

#include "platform/physics/collider.h"

// Destroys whatever carries the "Bullet" tag on either kind of contact, collision or trigger, and
// keeps no state between contacts.
void Bulletdestroy::Reflect(rt::ClassBuilder<Bulletdestroy>&) {}
DINO_COMPONENT(Bulletdestroy)

void Bulletdestroy::OnCollisionEnter(const rt::Collision& collision) {
  // The null test must precede the tag test.
  if (collision.gameObject && collision.gameObject->CompareTag("Bullet")) rt::Destroy(collision.gameObject);
}

void Bulletdestroy::OnTriggerEnter(rt::Collider& other) {
  if (other.gameObject().CompareTag("Bullet")) rt::Destroy(&other.gameObject());
}
