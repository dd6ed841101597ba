// GunSelection: shows the rifle model that "cGun" names.
#pragma once
#include <vector>

#include "platform/core/runtime.h"

class GunSelection : public rt::Behaviour {
 public:
  std::vector<rt::Object*> GunsList;  // scene: rifle models
  int CurrentGun = 0;                 // scene; nothing reads it

  static void Reflect(rt::ClassBuilder<GunSelection>& c);

  void Start() override;
};
