// The kit's view motor: turns the rig by its look input (yaw on the rig, clamped pitch on the
// view) and adds the scoped rifle's sway on top.
#pragma once
#include "platform/core/runtime.h"

class FPSCamera;

class FPSController : public rt::Behaviour {
 public:
  // ---- Scene settings ----
  float sensitivity = 0.15f;            // degrees per reference pixel of look input
  float pitchLimit = 80;                // degrees up or down from level
  rt::Transform* cameraView = nullptr;  // the pitching view; the first FPSCamera below when unset

  // ---- Look input and state ----
  // This frame's look movement (x turns right, y looks up). Read and cleared once a frame,
  // so the view stands still when nothing feeds it.
  rt::Vector2 mouseDirection{};
  float yaw = 0;       // degrees about the world's up axis
  float pitch = 0;     // degrees, positive looks down
  rt::Vector2 sway{};  // degrees (yaw, pitch) the scoped rifle adds to the view

  void Awake() override;
  void LateUpdate() override;

  // Turns at once to look from the view at `point` (the pitch clamped to the limit).
  void LookAt(rt::Vector3 point);
  // Sets the rifle's sway and shows it at once.
  void SetSway(rt::Vector2 degrees);
  // Writes yaw, pitch and sway into the rig's and the view's rotations.
  void Apply();
  // The view's transform (the rig's own when it has none).
  rt::Transform& view() const;
  // What look input turns the view by, as a share of `sensitivity`: 1 without the scope, the
  // scope's field over the normal one (as tangents) with it, so that one mouse count or finger
  // pixel moves the picture by the same share of the visible field at every zoom.
  float LookScale() const;

  static void Reflect(rt::ClassBuilder<FPSController>& c);

 private:
  // The rig's rotation as Apply last wrote it: a different one was set from outside (a level
  // placing the player on its start point), and the view turns to it.
  rt::Quaternion applied_{};
  bool appliedSet_ = false;
};
