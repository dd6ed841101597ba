// A display turntable: turns its object about the world's up axis at 100 degrees a second.
#pragma once
#include "platform/core/runtime.h"

class Weapon_Rotation : public rt::Behaviour {
 public:
  void Update() override;
  static void Reflect(rt::ClassBuilder<Weapon_Rotation>& c);
};
