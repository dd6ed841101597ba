// Hides its own object 2 seconds (scaled) after each time it is shown: a passing notice.
#pragma once
#include "platform/core/runtime.h"

class FalseObject : public rt::Behaviour {
 public:
  void OnEnable() override;
  static void Reflect(rt::ClassBuilder<FalseObject>& c);

 private:
  rt::Routine HideLater();
};
