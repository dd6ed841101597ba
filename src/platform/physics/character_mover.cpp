// The character mover: collide-and-slide of an upright capsule in three passes (lift by the
// step offset, slide across, settle down onto the ground), with capsule sweeps of the world.
#include "platform/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace rt {

void CharacterMover::Reflect(ClassBuilder<CharacterMover>& c) {
  c.Field("height", &CharacterMover::height, ranges::kDistance);
  c.Field("radius", &CharacterMover::radius, ranges::kDistance);
  c.Field("center", &CharacterMover::center, ranges::kPosition);
  c.Field("stepOffset", &CharacterMover::stepOffset, ranges::kDistance);
  c.Field("slopeLimit", &CharacterMover::slopeLimit);
  c.Field("skinWidth", &CharacterMover::skinWidth, ranges::kDistance);
  c.State("isGrounded", &CharacterMover::grounded_);
}

namespace {

constexpr int kMaxSlides = 5;
constexpr float kTiny = 1e-6f;

struct Capsule {
  PhysicsWorld* world;
  const Object* self;
  float radius, height, skin, cosSlope;

  // Sweeps from `c` along `move` and stops `skin` short of what it meets; returns how far it
  // went and fills `hit` when it met something.
  float Sweep(Vector3& c, Vector3 move, PhysicsWorld::SweepHit* hit, bool* met) const {
    float len = move.magnitude();
    *met = false;
    if (len < kTiny) return 0;
    Vector3 dir = move / len;
    if (!world->SweepCapsule(radius, height, c, c + dir * (len + skin), *self, hit)) {
      c += move;
      return len;
    }
    *met = true;
    float travel = std::clamp(hit->fraction * (len + skin) - skin, 0.0f, len);
    c += dir * travel;
    return travel;
  }
};

}  // namespace

unsigned CharacterMover::Move(Vector3 motion) {
  flags_ = kCollidedNone;
  lastMotion_ = {};
  if (!isActiveAndEnabled()) {
    Log::Warning("CharacterMover on " + gameObject().path() + ": Move called while it is switched off");
    return flags_;
  }
  if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) return flags_;

  Transform& t = transform();
  Vector3 s = t.lossyScale();
  s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  Vector3 offset = t.rotation() * Vector3::Scale(s, center);
  Vector3 start = t.position();
  Capsule cap{&PhysicsWorld::Of(gameObject().world()), &gameObject(), 0, 0, 0, 0};
  cap.radius = std::max(0.01f, radius * std::max(s.x, s.z));
  cap.height = std::max(height * s.y, 2 * cap.radius);
  cap.skin = std::max(skinWidth, 0.001f);
  cap.cosSlope = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * mathf::kDeg2Rad);

  Vector3 c = start + offset;
  Vector3 across{motion.x, 0, motion.z};
  bool walking = grounded_ && across.sqrMagnitude() > kTiny * kTiny;
  PhysicsWorld::SweepHit hit;
  bool met = false;

  // 1. Up: the step offset (so a low ledge is walked onto) and any upward motion.
  float lift = walking ? std::clamp(stepOffset, 0.0f, cap.height) : 0.0f;
  float up = lift + std::max(0.0f, motion.y);
  float raised = cap.Sweep(c, {0, up, 0}, &hit, &met);
  if (met) flags_ |= kCollidedAbove;
  float liftKept = std::min(lift, raised);

  // 2. Across: slide along walls; walkable slopes are climbed.
  Vector3 move = across;
  for (int i = 0; i < kMaxSlides && move.sqrMagnitude() > kTiny * kTiny; ++i) {
    float went = cap.Sweep(c, move, &hit, &met);
    if (!met) break;
    float len = move.magnitude();
    Vector3 rest = move * ((len - went) / len);
    Vector3 n = hit.normal;
    if (n.y >= cap.cosSlope) {
      flags_ |= kCollidedBelow;
      rest -= n * Vector3::Dot(rest, n);
    } else {
      flags_ |= kCollidedSides;
      // A wall turns the move along it, level: steep ground is not climbed.
      Vector3 nh = Vector3{n.x, 0, n.z}.normalized();
      if (nh == Vector3::zero()) break;
      rest -= nh * Vector3::Dot(rest, nh);
      rest.y = std::min(rest.y, 0.0f);
    }
    if (Vector3::Dot(rest, across) <= 0) break;  // never turned back on itself
    move = rest;
  }

  // 3. Down: give back the lift, fall as asked, and look a little further for ground.
  float down = liftKept + std::max(0.0f, -motion.y);
  float probe = std::max(2 * cap.skin, 0.05f);
  grounded_ = false;
  Vector3 probeStart = c;
  cap.Sweep(c, {0, -(down + probe), 0}, &hit, &met);
  float fell = probeStart.y - c.y;
  if (!met) {
    c.y = probeStart.y - down;
  } else if (hit.normal.y >= cap.cosSlope) {
    grounded_ = true;
    flags_ |= kCollidedBelow;
    c.y = probeStart.y - std::min(fell, down);
  } else {
    // Too steep to stand on: what is left of the fall slides down along it.
    flags_ |= kCollidedSides;
    c.y = probeStart.y - std::min(fell, down);
    float left = down - std::min(fell, down);
    Vector3 slide = Vector3{0, -left, 0} - hit.normal * Vector3::Dot(Vector3{0, -left, 0}, hit.normal);
    cap.Sweep(c, slide, &hit, &met);
    if (met && hit.normal.y >= cap.cosSlope) {
      grounded_ = true;
      flags_ |= kCollidedBelow;
    }
  }

  t.SetPosition(c - offset);
  lastMotion_ = t.position() - start;
  return flags_;
}

DINO_COMPONENT(CharacterMover)

}  // namespace rt
