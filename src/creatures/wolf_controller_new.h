// The walking wolf: walks its four-waypoint route whatever the player does, until a body
// hit on its name kills it.
#pragma once

#include "creatures/walker.h"

class Wolf_Controller_New : public creatures::Walker {
 public:
  void Awake() override;
  void Update() override;
  static void Reflect(rt::ClassBuilder<Wolf_Controller_New>& c);
};
