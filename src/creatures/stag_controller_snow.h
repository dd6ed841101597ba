// The snow stag: hears the shot only while the player is within 25.0, keeps walking its
// route through a 4 s look pause, then runs off; tags its body at death.
#pragma once

#include "creatures/fleeing_stag.h"
#include "platform/anim/clip_player.h"
#include "platform/core/runtime.h"

class Stag_Controller_Snow : public creatures::FleeingStag {
 public:
  Stag_Controller_Snow();
  void Awake() override;
  void Update() override;

  static void Reflect(rt::ClassBuilder<Stag_Controller_Snow>& c);

 private:
  // One frame of the flight along the flee points.
  void Flee(rt::ClipPlayer* clips);

  float playerdistance = 0;  // from this object to the player, every frame
};
