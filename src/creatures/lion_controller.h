// The lion: walks its four-waypoint route, stands 2 s at the player's first shot, then runs
// its two attack points and chases and claws the player; a body hit on its name kills it.
#pragma once

#include "creatures/charger.h"
#include "platform/anim/clip_player.h"
#include "platform/core/runtime.h"

class LionController : public creatures::Charger {
 public:
  float attackdistance = 0;  // reach of the claws; 0 (unset) never claws

  LionController();
  void Update() override;

  static void Reflect(rt::ClassBuilder<LionController>& c);

 private:
  void AttackRoute(rt::ClipPlayer* clips) override;
};
