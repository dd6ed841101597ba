// The hit zones of a creature: a body zone, a head zone and a plain zone, each a hit
// receiver on the collider of its part. They raise their flags; the creatures poll them.
#pragma once
#include <string>

#include "platform/kit/hit_receiver.h"

class Hit_Body : public AS_BulletHiter {
 public:
  // The name of the object whose body zone was struck last, in the whole scene.
  static std::string name;
  bool bodyshoot = false;  // this zone has been struck; stays up once raised

  void Start() override;
  void OnHit(const rt::RaycastHit& hit, AS_Bullet* bullet) override;
  static void Reflect(rt::ClassBuilder<Hit_Body>& c);
};

class Hit_Head : public AS_BulletHiter {
 public:
  bool headshoot = false;  // this zone has been struck; stays up once raised

  void Start() override;
  void OnHit(const rt::RaycastHit& hit, AS_Bullet* bullet) override;
  static void Reflect(rt::ClassBuilder<Hit_Head>& c);
};

class Hit_Normal : public AS_BulletHiter {
 public:
  void OnHit(const rt::RaycastHit& hit, AS_Bullet* bullet) override;
  static void Reflect(rt::ClassBuilder<Hit_Normal>& c);
};
