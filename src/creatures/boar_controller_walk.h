// The walking boar: walks its four-waypoint route, grazing and biting at the waypoints, until a body hit on its name
// kills it.
#pragma once

#include "creatures/walker.h"

class BoarController_Walk : public creatures::Walker {
 public:
  void Awake() override;
  void Update() override;
  static void Reflect(rt::ClassBuilder<BoarController_Walk>& c);
};
