// Keeps the hunt running while switched on, for scenes without a briefing or a clock (the
// benchmark hunting scene): its creatures walk their routes from the first frame.
#pragma once
#include "platform/core/runtime.h"

class HuntRunning : public rt::Behaviour {
 public:
  void OnEnable() override;
  // The hunt stands again, so a scene loaded after this one starts as hunts always do.
  void OnDisable() override;
  static void Reflect(rt::ClassBuilder<HuntRunning>& c);
};
