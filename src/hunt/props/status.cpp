// The health and dead-body swap component.
#include "hunt/props/status.h"

#include "platform/kit/action_camera.h"
#include "platform/kit/kit_service.h"
#include "platform/physics/rigidbody.h"

void Status::Reflect(rt::ClassBuilder<Status>& c) {
  c.Field("deadbody", &Status::deadbody);
  c.Field("deadbodyRootName", &Status::deadbodyRootName);
  c.Field("hp", &Status::hp, rt::Range(0, 1e6));  // an hp near the int's ends overflows as damage is taken
  c.Field("velositydamage", &Status::velositydamage, rt::Range(-1e4, 1e4));
  c.State("actioncam", &Status::actioncam);
  c.Handler("Dead", &Status::Dead);
}
DINO_COMPONENT(Status)

void Status::ApplyDamage(int damage, rt::Vector3 velosity) {
  velositydamage = velosity;
  hp -= damage;
  if (hp <= 0) Dead(rt::Random::Range(0, static_cast<int>(deadbody.size())));
}

void Status::ApplyDamage(int damage, rt::Vector3 velosity, int deadIndex) {
  velositydamage = velosity;
  hp -= damage;
  if (hp <= 0) Dead(deadIndex);
}

void Status::Dead(int index) {
  if (index < 0 || deadbody.empty() || static_cast<std::size_t>(index) >= deadbody.size() || !deadbody[index]) return;
  rt::World& world = gameObject().world();
  rt::Object* body = world.Instantiate(*deadbody[index], transform().position(), transform().rotation());
  body->SetActive(true);  // templates usually wait inactive in the scene
  // A scene without the kit's action camera still gets its dead body; only the camera
  // steps are skipped.
  actioncam = KitService::Of(world).actionCamera();
  if (actioncam) actioncam->ObjectTarget = body;
  CopyTransformsRecurse(&transform(), body);
  world.Destroy(body, 5.0f);
  world.Destroy(&gameObject());
}

void Status::CopyTransformsRecurse(rt::Transform* src, rt::Object* dst) {
  if (!src || !dst) return;
  dst->transform().SetPosition(src->position());
  dst->transform().SetRotation(src->rotation());
  auto* srcBody = src->gameObject().GetComponent<rt::Rigidbody>();
  auto* dstBody = dst->GetComponent<rt::Rigidbody>();
  if (srcBody && dstBody) dstBody->SetVelocity(srcBody->velocity());
  bool root = dst->name() == deadbodyRootName;
  if (actioncam && actioncam->ObjectTargetRoot == &gameObject() && root) actioncam->ObjectTarget = dst;
  if (root && dstBody) dstBody->AddForce(velositydamage, rt::ForceMode::Impulse);
  // Children without a namesake in the source keep their template pose.
  for (rt::Object* child : dst->children())
    if (rt::Object* namesake = src->gameObject().FindChild(child->name()))
      CopyTransformsRecurse(&namesake->transform(), child);
}
