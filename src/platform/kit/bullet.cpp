// The kit's ballistic bullet: its flight, its strikes and its end.
#include "platform/kit/bullet.h"

#include <algorithm>
#include <vector>

#include "platform/kit/action_camera.h"
#include "platform/kit/hit_receiver.h"
#include "platform/kit/kit_service.h"
#include "platform/kit/kit_settings.h"
#include "platform/kit/rifle_profile.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"

namespace {
std::vector<AS_Bullet::MissHook>& MissHooks() {
  static std::vector<AS_Bullet::MissHook> hooks;  // filled from static initialisers
  return hooks;
}
}  // namespace

void AS_Bullet::Reflect(rt::ClassBuilder<AS_Bullet>& c) {
  c.Field("Speed", &AS_Bullet::Speed, rt::ranges::kSpeed);
  c.Field("GravityScale", &AS_Bullet::GravityScale, rt::Range(-1e3, 1e3));
  c.Field("MaxRange", &AS_Bullet::MaxRange, rt::ranges::kDistance);
  c.Field("LifeTime", &AS_Bullet::LifeTime, rt::ranges::kSeconds);
  c.State("Velocity", &AS_Bullet::Velocity);
  c.State("Travelled", &AS_Bullet::Travelled);
  c.State("Age", &AS_Bullet::Age);
  c.State("Strikes", &AS_Bullet::Strikes);
  c.State("Spent", &AS_Bullet::Spent);
  c.State("Owner", &AS_Bullet::Owner);
}
DINO_COMPONENT(AS_Bullet)

void AS_Bullet::AddMissHook(MissHook hook) { MissHooks().push_back(std::move(hook)); }

void AS_Bullet::Launch(rt::Vector3 position, rt::Vector3 direction, float speed) {
  // The bullet-rifle setting would name a rifle whose bullet settings apply; the game's key
  // for it is never written, so a bullet normally keeps the settings it was given.
  int gun = KitSettings::Get().BulletRifle();
  if (gun >= 1 && gun <= 8)
    if (auto* p = gameObject().world().FindAsset<RifleProfile>("Rifle" + std::to_string(gun))) {
      speed = p->muzzleSpeed;
      MaxRange = p->range;
    }
  position_ = position;
  Velocity = direction.normalized() * (speed > 0 ? speed : Speed);
  Travelled = 0;
  Age = 0;
  Spent = false;
  launched_ = true;
  // The transform follows in the late callback: writing it now would make the next ray cast
  // refresh the whole world.
}

void AS_Bullet::OnEnable() {
  if (!launched_) {
    // Placed in a scene rather than fired: it flies from where it stands, along its forward.
    position_ = transform().position();
    Velocity = transform().forward() * Speed;
    launched_ = true;
  }
  if (!registered_) {
    KitService::Of(gameObject().world()).bullets_.push_back(this);
    registered_ = true;
  }
}

void AS_Bullet::OnDisable() {
  if (!registered_) return;
  auto& list = KitService::Of(gameObject().world()).bullets_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  registered_ = false;
}

void AS_Bullet::LateUpdate() {
  // Written once a frame: every transform write makes the next ray cast refresh the world.
  if (position_ == written_ && Velocity == writtenVelocity_) return;
  transform().SetPosition(position_);
  if (Velocity.sqrMagnitude() > 0) transform().SetRotation(rt::Quaternion::LookRotation(Velocity));
  written_ = position_;
  writtenVelocity_ = Velocity;
}

bool AS_Bullet::OwnCollider(const rt::Object& struck) const {
  for (const rt::Object* o = &struck; o; o = o->parent())
    if (o == &gameObject() || (Owner && o == Owner)) return true;
  return false;
}

bool AS_Bullet::Step(float dt) {
  if (Spent || !launched_) return !Spent;
  rt::World& here = gameObject().world();
  rt::PhysicsWorld& world = rt::PhysicsWorld::Of(here);
  rt::Vector3 from = position_;
  Velocity += world.gravity() * (GravityScale * dt);
  rt::Vector3 to = from + Velocity * dt;
  float length = (to - from).magnitude();
  bool outOfRange = false;
  if (Travelled + length >= MaxRange) {
    // The last stretch stops where the range runs out.
    float left = std::max(0.0f, MaxRange - Travelled);
    if (length > 0) to = from + (to - from) * (left / length);
    length = left;
    outOfRange = true;
  }

  AS_BulletHiter* lastReceiver = nullptr;
  rt::RaycastHit lastHit;
  bool stopped = false;
  for (const rt::RaycastHit& hit : world.RaycastAll(from, to)) {
    if (!hit.object || OwnCollider(*hit.object) || hit.object->CompareTag("Bullet")) continue;
    std::vector<AS_BulletHiter*> receivers = hit.object->GetComponents<AS_BulletHiter>();
    if (receivers.empty()) {
      // A trigger without a receiver is a zone, not something solid: the bullet flies on.
      if (hit.collider && hit.collider->isTrigger) continue;
      KitService::Of(here).NoteStrike(hit, false);
      for (const MissHook& h : MissHooks()) h(hit);
      to = hit.point;
      lastHit = hit;
      stopped = true;
      break;
    }
    bool noted = false;
    for (AS_BulletHiter* r : receivers) {
      if (!r->enabled()) continue;
      if (!noted) KitService::Of(here).NoteStrike(hit, true);
      noted = true;
      r->OnHit(hit, this);
      ++Strikes;
      lastReceiver = r;
      lastHit = hit;
      // The camera riding this bullet turns to the creature it struck, not on past it.
      if (AS_ActionCamera* cam = KitService::Of(here).actionCamera()) cam->OnBulletEnded(*this, r, hit.point);
      if (r->ParticleHit) {
        rt::Object* fx = here.Instantiate(*r->ParticleHit, hit.point, rt::Quaternion::LookRotation(hit.normal));
        fx->SetActive(true);
        here.Destroy(fx, 2.0f);
      }
    }
  }

  Travelled += stopped ? (to - from).magnitude() : length;
  position_ = to;
  Age += dt;
  if (stopped || outOfRange || Age >= LifeTime) {
    Finish(lastReceiver, lastReceiver || stopped ? &lastHit : nullptr);
    return false;
  }
  return true;
}

void AS_Bullet::Finish(AS_BulletHiter* lastReceiver, const rt::RaycastHit* lastHit) {
  Spent = true;
  if (AS_ActionCamera* cam = KitService::Of(gameObject().world()).actionCamera())
    cam->OnBulletEnded(*this, lastReceiver, lastHit ? lastHit->point : position_);
  OnDisable();
  gameObject().world().Destroy(&gameObject());
}
