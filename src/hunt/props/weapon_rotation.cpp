// A display turntable.
#include "hunt/props/weapon_rotation.h"

// Each Update adds a turn scaled by frame time: a 0.02 s frame turns it 2 degrees.
void Weapon_Rotation::Reflect(rt::ClassBuilder<Weapon_Rotation>&) {}
DINO_COMPONENT(Weapon_Rotation)

void Weapon_Rotation::Update() {
  float degrees = 100 * rt::Time::deltaTime();
  transform().SetRotation(rt::Quaternion::AngleAxis(degrees, rt::Vector3::up()) * transform().rotation());
}
