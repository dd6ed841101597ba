// The set-up of "Level2": rabbits. Runs before its first frame.
#pragma once
#include "platform/core/runtime.h"

class Level_2_Controller : public rt::Behaviour {
 public:
  rt::Object* Rabbit1 = nullptr;
  rt::Object* Rabbit2 = nullptr;
  rt::Object* Rabbit3 = nullptr;
  rt::Object* Rabbit4 = nullptr;
  rt::Object* Rabbit5 = nullptr;
  rt::Object* Rabbit6 = nullptr;
  rt::Object* Rabbit7 = nullptr;
  rt::Object* Rabbit8 = nullptr;

  void Start() override;
  static void Reflect(rt::ClassBuilder<Level_2_Controller>& c);
};
