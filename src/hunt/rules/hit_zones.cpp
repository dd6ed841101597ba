// The hit zones of a creature.
#include "hunt/rules/hit_zones.h"

// Each OnHit records the strike where its zone keeps state, then adds the audio at the hit point
// and passes the hit on to AS_BulletHiter. The flags belong to one zone each, but this name is
// shared by all body zones, so a later strike overwrites it.
std::string Hit_Body::name;
DINO_STATIC(Hit_Body, name)

void Hit_Body::Reflect(rt::ClassBuilder<Hit_Body>& c) {
  c.Base<AS_BulletHiter>();
  c.State("bodyshoot", &Hit_Body::bodyshoot);
}
DINO_COMPONENT(Hit_Body)

void Hit_Body::Start() {
  // Every body zone clears the shared name, so a level begins with no last hit.
  bodyshoot = false;
  name.clear();
}

void Hit_Body::OnHit(const rt::RaycastHit& hit, AS_Bullet* bullet) {
  bodyshoot = true;
  // A hit that carries no object leaves the name empty, as before a first hit.
  name = hit.object ? hit.object->name() : std::string();
  AddAudio(hit.point);
  AS_BulletHiter::OnHit(hit, bullet);
}

void Hit_Head::Reflect(rt::ClassBuilder<Hit_Head>& c) {
  c.Base<AS_BulletHiter>();
  c.State("headshoot", &Hit_Head::headshoot);
}
DINO_COMPONENT(Hit_Head)

void Hit_Head::Start() { headshoot = false; }

void Hit_Head::OnHit(const rt::RaycastHit& hit, AS_Bullet* bullet) {
  headshoot = true;
  AddAudio(hit.point);
  AS_BulletHiter::OnHit(hit, bullet);
}

void Hit_Normal::Reflect(rt::ClassBuilder<Hit_Normal>& c) { c.Base<AS_BulletHiter>(); }
DINO_COMPONENT(Hit_Normal)

void Hit_Normal::OnHit(const rt::RaycastHit& hit, AS_Bullet* bullet) {
  AddAudio(hit.point);
  AS_BulletHiter::OnHit(hit, bullet);
}
