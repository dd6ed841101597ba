// Feeds the walking rig on its object from an on-screen stick and a touch field.
#pragma once
#include "platform/core/runtime.h"

class JoyStick;
class FixedTouchField;

class MobileInput : public rt::Behaviour {
 public:
  JoyStick* joyStick = nullptr;
  FixedTouchField* TouchField = nullptr;

  void Update() override;
  static void Reflect(rt::ClassBuilder<MobileInput>& c);
};
