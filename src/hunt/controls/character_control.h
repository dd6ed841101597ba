// A walking first-person rig: moves its character mover by a run input, falls under gravity
// and turns by a look input (yaw on the object, clamped pitch on its camera).
#pragma once
#include "platform/core/runtime.h"

namespace rt {
class CharacterMover;
}

class CharacterControl : public rt::Behaviour {
 public:
  float walkingSpeed = 7.5f;
  float runningSpeed = 11.5f;  // while left Shift is held
  float gravity = 20;
  rt::Transform* playerCamera = nullptr;
  float lookSpeed = 2;
  float lookXLimit = 80;
  rt::Vector2 RunAxis{};                              // set from outside (x right, y forward)
  rt::Vector2 LookAxis{};                             // set from outside (x turns, y pitches)
  rt::CharacterMover* characterController = nullptr;  // its object's mover, fetched at start
  rt::Vector3 moveDirection{};
  float rotationX = 0;
  bool canMove = true;

  void Start() override;
  void Update() override;

  static void Reflect(rt::ClassBuilder<CharacterControl>& c);
};
