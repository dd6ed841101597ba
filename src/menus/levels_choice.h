// The level canvas: shows the chosen quarry's level screen and map each time it is shown.
#pragma once
#include "platform/core/runtime.h"

class LevelsChoice : public rt::Behaviour {
 public:
  rt::Object* staglevel = nullptr;
  rt::Object* rabbitlevel = nullptr;
  rt::Object* wolflevel = nullptr;
  rt::Object* boarlevel = nullptr;
  rt::Object* map1 = nullptr;  // stag
  rt::Object* map2 = nullptr;  // rabbit
  rt::Object* map3 = nullptr;  // wolf
  rt::Object* map4 = nullptr;  // boar

  // Quarry 0 … 3: its screen and map alone; 4 and 5: none; other codes change nothing.
  void OnEnable() override;

  static void Reflect(rt::ClassBuilder<LevelsChoice>& c);
};
