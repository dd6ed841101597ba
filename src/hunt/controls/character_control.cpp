// A walking first-person rig.
#include "hunt/controls/character_control.h"

#include "platform/input/input.h"
#include "platform/physics/character_mover.h"

// Each frame rebuilds the horizontal velocity from the run input and the object's facing, carries
// the vertical part over, and passes the result to the mover. The look input is applied
// afterwards, so a new heading steers the movement from the next frame on.
void CharacterControl::Reflect(rt::ClassBuilder<CharacterControl>& c) {
  c.Field("walkingSpeed", &CharacterControl::walkingSpeed, rt::ranges::kSpeed);
  c.Field("runningSpeed", &CharacterControl::runningSpeed, rt::ranges::kSpeed);
  c.Field("gravity", &CharacterControl::gravity, rt::Range(-1e3, 1e3));
  c.Field("playerCamera", &CharacterControl::playerCamera);
  c.Field("lookSpeed", &CharacterControl::lookSpeed, rt::ranges::kSpeed);
  c.Field("lookXLimit", &CharacterControl::lookXLimit);
  c.State("RunAxis", &CharacterControl::RunAxis);
  c.State("LookAxis", &CharacterControl::LookAxis);
  c.State("characterController", &CharacterControl::characterController);
  c.State("moveDirection", &CharacterControl::moveDirection);
  c.State("rotationX", &CharacterControl::rotationX);
  c.Field("canMove", &CharacterControl::canMove);
}
DINO_COMPONENT(CharacterControl)

void CharacterControl::Start() { characterController = GetComponent<rt::CharacterMover>(); }

void CharacterControl::Update() {
  rt::Vector3 forward = transform().forward();
  rt::Vector3 right = transform().right();
  // With canMove off only the speed becomes zero; gravity and the move below still run, so the rig
  // keeps falling.
  float speed = !canMove ? 0 : (rt::Input::GetKey(rt::Key::LeftShift) ? runningSpeed : walkingSpeed);
  // Saved first because the next assignment overwrites the whole vector.
  float vertical = moveDirection.y;
  moveDirection = forward * (speed * RunAxis.y) + right * (speed * RunAxis.x);
  moveDirection.y = vertical;
  float dt = rt::Time::deltaTime();
  // On the ground the vertical part is kept as it was, not cleared.
  if (characterController && !characterController->isGrounded()) moveDirection.y -= gravity * dt;
  // Velocity times frame time: with gravity 20 and a 0.02 s frame, a fall from rest gains 0.4 of
  // speed and moves 0.008.
  if (characterController) characterController->Move(moveDirection * dt);
  if (!canMove) return;
  // Clamping the stored angle stops it building up past the limit: 79 with a look of -1 at speed 2
  // gives 81, kept as 80.
  rotationX = rt::mathf::Clamp(rotationX - LookAxis.y * lookSpeed, -lookXLimit, lookXLimit);
  if (playerCamera) playerCamera->SetLocalRotation(rt::Quaternion::Euler(rotationX, 0, 0));
  transform().SetRotation(transform().rotation() * rt::Quaternion::Euler(0, LookAxis.x * lookSpeed, 0));
}
