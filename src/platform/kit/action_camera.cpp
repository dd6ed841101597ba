// The kit's bullet-following action camera.
#include "platform/kit/action_camera.h"

#include "platform/kit/bullet.h"
#include "platform/kit/hit_receiver.h"

void AS_ActionCamera::Reflect(rt::ClassBuilder<AS_ActionCamera>& c) {
  c.Field("FollowBullet", &AS_ActionCamera::FollowBullet);
  c.Field("HoldSeconds", &AS_ActionCamera::HoldSeconds, rt::ranges::kSeconds);
  c.Field("Distance", &AS_ActionCamera::Distance, rt::ranges::kDistance);
  c.Field("Offset", &AS_ActionCamera::Offset, rt::ranges::kPosition);
  c.Field("ObjectTarget", &AS_ActionCamera::ObjectTarget);
  c.Field("ObjectTargetRoot", &AS_ActionCamera::ObjectTargetRoot);
  c.State("FocusOffset", &AS_ActionCamera::FocusOffset);
  c.Handler("Release", &AS_ActionCamera::Release);
}
DINO_COMPONENT(AS_ActionCamera)

void AS_ActionCamera::OnEnable() { KitService::Of(gameObject().engine()).cameras_.push_back(this); }

// The service hands out the first camera in its list, so removing this one lets the next enabled
// camera take over.
void AS_ActionCamera::OnDisable() {
  auto& list = KitService::Of(gameObject().engine()).cameras_;
  std::erase(list, this);
}

// Expects a launched bullet, since the starting direction comes from its velocity. Setting
// lastTarget_ too keeps LateUpdate from taking the bullet for an outside target and replacing its
// hold time with HoldSeconds.
void AS_ActionCamera::OnBulletFired(AS_Bullet& bullet) {
  if (!FollowBullet || !isActiveAndEnabled()) return;
  ObjectTarget = &bullet.gameObject();
  ObjectTargetRoot = nullptr;
  FocusOffset = {};
  lookDirection_ = bullet.Velocity.normalized();
  lastTarget_ = ObjectTarget;
  holdUntil_ = rt::Time::time() + bullet.LifeTime;  // at most the bullet's life
}

void AS_ActionCamera::OnBulletEnded(AS_Bullet& bullet, AS_BulletHiter* receiver, rt::Vector3 point) {
  // When a newer shot is already being followed, the end of an older bullet changes nothing.
  if (ObjectTarget != &bullet.gameObject()) return;
  if (!receiver) {
    Release();
    return;
  }
  ObjectTarget = &receiver->gameObject();
  ObjectTargetRoot = receiver->RootObject ? receiver->RootObject : ObjectTarget;
  // Stored relative to the target so the look point moves along with it. A strike at height 1.5 on
  // an object at height 0 gives 1.5, plus the receiver's own offset.
  FocusOffset = point - ObjectTarget->transform().position() + receiver->PositionFocusOffset;
  lastTarget_ = ObjectTarget;
  holdUntil_ = rt::Time::time() + HoldSeconds;
}

void AS_ActionCamera::Release() {
  ObjectTarget = nullptr;
  ObjectTargetRoot = nullptr;
  lastTarget_ = nullptr;
  FocusOffset = {};
}

void AS_ActionCamera::LateUpdate() {
  if (ObjectTarget != lastTarget_) {
    // Someone else (a creature's death) handed the camera a new target: hold it a moment.
    lastTarget_ = ObjectTarget;
    holdUntil_ = rt::Time::time() + HoldSeconds;
  }
  // Also ends here after a release, or when the target was cleared from outside.
  if (!ObjectTarget) return;
  if (rt::Time::time() >= holdUntil_) {
    Release();
    return;
  }
  rt::Vector3 focus = ObjectTarget->transform().position() + FocusOffset;
  // A struck target has no bullet velocity to read, so the last direction stays and the camera
  // keeps looking along the shot.
  if (AS_Bullet* b = ObjectTarget->GetComponent<AS_Bullet>(); b && b->Velocity.sqrMagnitude() > 0)
    lookDirection_ = b->Velocity.normalized();
  // With the focus at (0, 1, 10), direction (0, 0, 1) and the default settings, the camera stands
  // at (0, 1.6, 7). It must be moved before it is turned, as the turn depends on where it stands.
  transform().SetPosition(focus + Offset - lookDirection_ * Distance);
  transform().LookAt(focus);
}
