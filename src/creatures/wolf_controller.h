// The wolf: walks its four-waypoint route, stands 3 s at the player's first shot, then runs
// its five attack points and chases and bites the player; a body hit on its name kills it.
#pragma once

#include "creatures/charger.h"
#include "platform/anim/clip_player.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

class Wolf_Controller : public creatures::Charger {
 public:
  rt::Transform* attackpoint3 = nullptr;
  rt::Transform* attackpoint4 = nullptr;
  rt::Transform* attackpoint5 = nullptr;

  Wolf_Controller();
  void Update() override;

  static void Reflect(rt::ClassBuilder<Wolf_Controller>& c);

 private:
  void AttackRoute(rt::ClipPlayer* clips) override;
  rt::TerrainCell ground_;  // the ground cell it stands over
};
