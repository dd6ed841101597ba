// A loading screen's picture: scenes carry it, and it has no behaviour of its own.
#pragma once
#include "platform/core/runtime.h"

class LoadingImage : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<LoadingImage>& c);
};
