// The kit's bullet-following action camera.
#include "platform/kit/action_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/clip_player.h"
#include "platform/kit/fps_camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

#include "platform/kit/bullet.h"
#include "platform/kit/hit_receiver.h"
#include "platform/kit/kit_service.h"

// Aims a second camera at a fired bullet, then at what it struck, until a hold time runs out. The
// bullet callbacks set the target and the end of the hold; LateUpdate places the camera each
// frame, either at the distance Frame measured for a creature or at Distance behind the target,
// and Release hands the view back. The shot's direction is kept after the bullet is gone, so a
// struck creature is seen from the shooter's side. lastTarget_ is how LateUpdate notices a target
// assigned from elsewhere.
void AS_ActionCamera::Reflect(rt::ClassBuilder<AS_ActionCamera>& c) {
  c.Field("FollowBullet", &AS_ActionCamera::FollowBullet);
  c.Field("HoldSeconds", &AS_ActionCamera::HoldSeconds, rt::ranges::kSeconds);
  c.Field("Distance", &AS_ActionCamera::Distance, rt::ranges::kDistance);
  c.Field("Offset", &AS_ActionCamera::Offset, rt::ranges::kPosition);
  c.Field("FrameShare", &AS_ActionCamera::FrameShare, rt::Range(0, 1));
  c.Field("ObjectTarget", &AS_ActionCamera::ObjectTarget);
  c.Field("ObjectTargetRoot", &AS_ActionCamera::ObjectTargetRoot);
  c.State("FocusOffset", &AS_ActionCamera::FocusOffset);
  c.Handler("Release", &AS_ActionCamera::Release);
}
DINO_COMPONENT(AS_ActionCamera)

void AS_ActionCamera::OnEnable() { KitService::Of(gameObject().world()).cameras_.push_back(this); }

void AS_ActionCamera::OnDisable() {
  auto& list = KitService::Of(gameObject().world()).cameras_;
  std::erase(list, this);
}

void AS_ActionCamera::OnBulletFired(AS_Bullet& bullet) {
  if (!FollowBullet || !isActiveAndEnabled()) return;
  ObjectTarget = &bullet.gameObject();
  ObjectTargetRoot = nullptr;
  FocusOffset = {};
  lookDirection_ = bullet.Velocity.normalized();
  // Kept equal to ObjectTarget so that LateUpdate does not take this for an outside change and cut
  // the hold to HoldSeconds.
  lastTarget_ = ObjectTarget;
  holdUntil_ = rt::Time::time() + bullet.LifeTime;  // at most the bullet's life
}

void AS_ActionCamera::OnBulletEnded(AS_Bullet& bullet, AS_BulletHiter* receiver, rt::Vector3 point) {
  // Besides other bullets, this drops repeat calls from the followed one: the first strike moves
  // the target to the receiver, so later strikes and the bullet's own finish no longer match.
  if (ObjectTarget != &bullet.gameObject()) return;
  if (!receiver) {
    Release();
    return;
  }
  ObjectTarget = &receiver->gameObject();
  ObjectTargetRoot = receiver->RootObject ? receiver->RootObject : ObjectTarget;
  // Stored relative to the target's position, so the look point moves along with a target that
  // falls or walks.
  FocusOffset = point - ObjectTarget->transform().position() + receiver->PositionFocusOffset;
  lastTarget_ = ObjectTarget;
  holdUntil_ = rt::Time::time() + HoldSeconds;
  // This must come after the target is set, because Frame measures the middle relative to
  // ObjectTarget.
  Frame(*ObjectTargetRoot);
}

rt::Vector3 AS_ActionCamera::FlatLook() const {
  const rt::Vector3 flat{lookDirection_.x, 0, lookDirection_.z};
  // A shot almost straight up or down has no usable level direction, so world forward stands in
  // for it.
  return flat.sqrMagnitude() > 1e-6f ? flat.normalized() : rt::Vector3{0, 0, 1};
}

// At distance d the view is 2 * d * tan(fov / 2) high, and this solves for d: a height of 2 at a
// share of 1/3 and 60 degrees gives about 5.2. The clamps keep the divisor above zero.
float AS_ActionCamera::FramingDistance(float height, float share, float fieldOfView) {
  const float halfTan = std::tan(std::clamp(fieldOfView, 1.0f, 170.0f) * 0.5f * 3.14159265f / 180);
  return height / (2 * std::max(share, 0.01f) * halfTan);
}

namespace {
// The vertical reach of one collider in world space (creatures stand upright: rotation ignored).
bool Reach(const rt::Collider& c, float* bottom, float* top, rt::Vector3* middle) {
  const rt::Transform& t = c.transform();
  const rt::Vector3 s = t.lossyScale();
  float half = 0;
  // Absolute scales keep the half height positive on mirrored objects. A ball grows with its
  // largest axis, and a capsule counts its full height only when its direction is 1; otherwise its
  // radius is the vertical reach.
  if (const auto* box = dynamic_cast<const rt::BoxCollider*>(&c)) half = 0.5f * box->size.y * std::abs(s.y);
  else if (const auto* ball = dynamic_cast<const rt::SphereCollider*>(&c))
    half = ball->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  else if (const auto* pill = dynamic_cast<const rt::CapsuleCollider*>(&c))
    half = (pill->direction == 1 ? 0.5f * pill->height : pill->radius) * std::abs(s.y);
  else return false;
  *middle = t.TransformPoint(c.center);
  *bottom = middle->y - half;
  *top = middle->y + half;
  return true;
}
}  // namespace

void AS_ActionCamera::Frame(rt::Object& root) {
  // Cleared first, so each early return below leaves LateUpdate on the plain Distance view.
  framed_ = false;
  if (FrameShare <= 0) return;
  const FPSCamera* eye = FPSCamera::Active(&gameObject().world());
  // The normal field is used rather than the current one, so a raised scope does not change the
  // distance.
  const float fieldOfView = eye ? eye->NormalFieldOfView : 60;
  // The creature as drawn, when a model poses it.
  rt::Vector3 lo, hi;
  if (auto* clips = root.GetComponentInParent<rt::ClipPlayer>(); clips && clips->DrawnBounds(&lo, &hi)) {
    // Its near end must fit too: a creature facing the camera reaches out towards it.
    const rt::Vector3 back = FlatLook();
    // Half the bounds' extent along the level look direction: looking along z at a body 1 wide and
    // 3 long adds 1.5.
    const float depth = 0.5f * (std::fabs(back.x) * (hi.x - lo.x) + std::fabs(back.z) * (hi.z - lo.z));
    frameDistance_ = FramingDistance(std::max(hi.y - lo.y, 0.2f), FrameShare, fieldOfView) + depth;
    frameMiddle_ = (lo + hi) * 0.5f - ObjectTarget->transform().position();
    framed_ = true;
    return;
  }
  // Else by its colliders, down to the ground under them.
  float bottom = 0, top = 0;
  rt::Vector3 sum{};
  int n = 0;
  for (const rt::Collider* c : root.GetComponentsInChildren<rt::Collider>()) {
    float b, t;
    rt::Vector3 m;
    if (!Reach(*c, &b, &t, &m)) continue;
    // The first collider seeds both limits; starting from the zeros above would wrongly stretch
    // the span to world height 0.
    bottom = n ? std::min(bottom, b) : b;
    top = n ? std::max(top, t) : t;
    sum = sum + m;
    ++n;
  }
  if (n == 0) return;
  rt::Vector3 middle = sum * (1.0f / static_cast<float>(n));
  // Down to the ground under it: the zones cover the body and head, not the legs.
  for (const rt::RaycastHit& hit : rt::Physics::RaycastAll(
           {middle.x, bottom, middle.z}, {middle.x, bottom - 20, middle.z}, rt::TriggerHits::Ignore)) {
    bool own = false;
    // Walks up the parents of the struck object, so the creature's own colliders are not taken for
    // the ground.
    for (const rt::Object* o = hit.object; o && !own; o = o->parent()) own = o == &root;
    if (own) continue;
    // The first foreign hit decides, and it can only lower the bottom. With no hit within 20 units
    // the colliders' own bottom stands.
    bottom = std::min(bottom, hit.point.y);
    break;
  }
  const float height = std::max(top - bottom, 0.2f);
  // The height is centred again after the ground search: colliders from 1 to 1.8 over ground at 0
  // give a height of 1.8 and a middle at 0.9.
  middle.y = (top + bottom) / 2;
  frameDistance_ = FramingDistance(height, FrameShare, fieldOfView);
  frameMiddle_ = middle - ObjectTarget->transform().position();
  framed_ = true;
}

void AS_ActionCamera::Release() {
  framed_ = false;
  ObjectTarget = nullptr;
  ObjectTargetRoot = nullptr;
  // Cleared together with the target, so the next LateUpdate sees no change and starts no new
  // hold.
  lastTarget_ = nullptr;
  FocusOffset = {};
}

void AS_ActionCamera::LateUpdate() {
  if (ObjectTarget != lastTarget_) {
    // Someone else (a creature's death) handed the camera a new target: hold it a moment.
    lastTarget_ = ObjectTarget;
    holdUntil_ = rt::Time::time() + HoldSeconds;
    framed_ = false;
    // Without a known root, the target itself is measured.
    if (ObjectTarget) Frame(ObjectTargetRoot ? *ObjectTargetRoot : *ObjectTarget);
  }
  if (!ObjectTarget) return;
  if (rt::Time::time() >= holdUntil_) {
    Release();
    return;
  }
  if (framed_) {
    // The whole creature, centred, from the side the shot came from, a little above it.
    const rt::Vector3 middle = ObjectTarget->transform().position() + frameMiddle_;
    const rt::Vector3 back = FlatLook();
    // Subtracting the look direction puts the camera on the shooter's side. The lift grows with
    // distance: 5.2 back gives 0.78 up, a downward tilt of about 8.5 degrees.
    const rt::Vector3 from = middle - back * frameDistance_ + rt::Vector3{0, frameDistance_ * 0.15f, 0};
    transform().SetPosition(from);
    transform().LookAt(middle);
    return;
  }
  rt::Vector3 focus = ObjectTarget->transform().position() + FocusOffset;
  // Refreshed while the target is a moving bullet, so the camera follows its drop; for other
  // targets the last direction stays.
  if (AS_Bullet* b = ObjectTarget->GetComponent<AS_Bullet>(); b && b->Velocity.sqrMagnitude() > 0)
    lookDirection_ = b->Velocity.normalized();
  transform().SetPosition(focus + Offset - lookDirection_ * Distance);
  transform().LookAt(focus);
}
