// A player profile placeholder of the menus: scenes carry it, and it has no behaviour of its own.
#pragma once
#include "platform/core/runtime.h"

class PlayerProfile : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<PlayerProfile>& c);
};
