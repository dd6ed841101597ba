// The player's health: predators bite it down; at 0 or below the hunt is lost.
#pragma once
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class PlayerHealth : public rt::Behaviour {
 public:
  // The player's health: 100 at process start and at every level start.
  static float playerhealth;

  rt::Text* pHealth = nullptr;  // shows the health

  void Start() override;
  void Update() override;

  static void Reflect(rt::ClassBuilder<PlayerHealth>& c);
};
