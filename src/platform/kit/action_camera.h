// The kit's bullet-following action camera: it can ride behind a fired bullet and then look at
// what the bullet struck (or at a creature's dead body) for a moment before handing the view
// back to the rig.
#pragma once
#include "platform/core/runtime.h"

class AS_Bullet;
class AS_BulletHiter;

class AS_ActionCamera : public rt::Behaviour {
 public:
  // ---- Scene settings ----
  bool FollowBullet = true;        // ride behind each fired bullet
  float HoldSeconds = 2;           // how long it looks at a struck target or a dead body
  float Distance = 3;              // metres behind what it follows
  rt::Vector3 Offset{0, 0.6f, 0};  // lift above the followed point
  // Looking at a struck creature, the camera stands back so that the creature (its model as
  // drawn, else its colliders down to the ground) fills this share of the screen's height; 0
  // keeps `Distance`.
  float FrameShare = 1.0f / 3;

  // ---- What it follows ----
  rt::Object* ObjectTarget = nullptr;      // the object the camera looks at now
  rt::Object* ObjectTargetRoot = nullptr;  // the creature that target belongs to
  rt::Vector3 FocusOffset{};               // the look point, relative to the target

  // The camera shows a target (the renderer then draws its view instead of the rig's).
  bool following() const { return ObjectTarget != nullptr; }

  // The rig fired: follow the bullet, when the camera does that.
  void OnBulletFired(AS_Bullet& bullet);
  // A followed bullet struck a receiver or ended: look at the receiver it struck for a moment,
  // or let go.
  void OnBulletEnded(AS_Bullet& bullet, AS_BulletHiter* receiver, rt::Vector3 point);
  // Lets go of the target: the rig's view shows again.
  void Release();
  // How far back the camera stands from a creature `height` tall to fill `share` of a view
  // `fieldOfView` degrees high.
  static float FramingDistance(float height, float share, float fieldOfView);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  static void Reflect(rt::ClassBuilder<AS_ActionCamera>& c);

 private:
  rt::Object* lastTarget_ = nullptr;
  double holdUntil_ = 0;
  rt::Vector3 lookDirection_{0, 0, 1};
  void Frame(rt::Object& root);
  rt::Vector3 FlatLook() const;  // the shot's direction, level
  bool framed_ = false;          // looking at a creature framed by FrameShare
  rt::Vector3 frameMiddle_{};    // the creature's middle, relative to the target
  float frameDistance_ = 0;
};
