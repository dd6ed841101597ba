// The set-up of "Level3": stags. Runs before its first frame.
#pragma once
#include "platform/core/runtime.h"

class DuckLevelController : public rt::Behaviour {
 public:
  rt::Object* Stag1 = nullptr;
  rt::Object* Stag2 = nullptr;
  rt::Object* Stag3 = nullptr;
  rt::Object* Stag4 = nullptr;
  rt::Object* Stag5 = nullptr;
  rt::Object* Stag6 = nullptr;
  rt::Object* Stag7 = nullptr;

  void Start() override;
  static void Reflect(rt::ClassBuilder<DuckLevelController>& c);
};
