// A scene manager placeholder: scenes carry it, and it has no behaviour of its own.
#pragma once
#include "platform/core/runtime.h"

class GameManager : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<GameManager>& c);
};
