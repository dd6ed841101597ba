// The route rabbit: runs its four-waypoint route, pausing at the waypoints, until a body hit on its name kills it.
#pragma once

#include "creatures/walker.h"

class Rabbit_ControllerNew : public creatures::Walker {
 public:
  void Awake() override;
  void Update() override;
  static void Reflect(rt::ClassBuilder<Rabbit_ControllerNew>& c);
};
