// The set-up of "Level4": wolves and boars, the player moved to the quarry's start point. Runs before its first frame.
#pragma once
#include "platform/core/runtime.h"

class WolfInstantiate : public rt::Behaviour {
 public:
  rt::Object* wolf1 = nullptr;
  rt::Object* wolf2 = nullptr;
  rt::Object* wolf3 = nullptr;
  rt::Object* boar1 = nullptr;
  rt::Object* boar2 = nullptr;
  rt::Object* boar3 = nullptr;
  rt::Object* boar4 = nullptr;
  rt::Object* boar5 = nullptr;
  rt::Object* boar6 = nullptr;
  rt::Object* boar7 = nullptr;
  rt::Object* boar8 = nullptr;
  rt::Transform* wolfcampoint = nullptr;
  rt::Transform* BoarCamPoint1 = nullptr;
  rt::Transform* BoarCamPoint2 = nullptr;  // not used
  rt::Transform* player = nullptr;

  void Start() override;
  static void Reflect(rt::ClassBuilder<WolfInstantiate>& c);
};
