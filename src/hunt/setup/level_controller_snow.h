// The set-up of "Level6": snow stags and wolves. Runs before its first frame.
#pragma once
#include "platform/core/runtime.h"

class Level_Controller_Snow : public rt::Behaviour {
 public:
  rt::Transform* stagcampoint = nullptr;
  rt::Transform* WolfCamPoint = nullptr;
  rt::Transform* playerTransform = nullptr;
  rt::Object* Stag1 = nullptr;
  rt::Object* Stag2 = nullptr;
  rt::Object* Stag3 = nullptr;
  rt::Object* Stag4 = nullptr;
  rt::Object* Wolf1 = nullptr;
  rt::Object* Wolf2 = nullptr;
  rt::Object* Wolf3 = nullptr;
  rt::Object* Wolf4 = nullptr;
  rt::Object* Wolf5 = nullptr;
  rt::Object* Wolf6 = nullptr;

  void Start() override;
  static void Reflect(rt::ClassBuilder<Level_Controller_Snow>& c);
};
