// The set-up of "Level1": night wolves and boars. Runs before its first frame.
#pragma once
#include "platform/core/runtime.h"

class LevelController : public rt::Behaviour {
 public:
  rt::Object* wolfnight1 = nullptr;
  rt::Object* wolfnight2 = nullptr;
  rt::Object* wolfnight3 = nullptr;
  rt::Object* wolfnight4 = nullptr;
  rt::Object* wolfnight5 = nullptr;
  rt::Object* wolfnight6 = nullptr;
  rt::Object* wolfnight7 = nullptr;
  rt::Object* boar1 = nullptr;
  rt::Object* boar2 = nullptr;
  rt::Object* boar3 = nullptr;
  rt::Object* boar4 = nullptr;
  rt::Object* boar5 = nullptr;
  rt::Object* boar6 = nullptr;

  void Start() override;
  static void Reflect(rt::ClassBuilder<LevelController>& c);
};
