// The stag: walks its four-waypoint route with a pause at each, looks up for 3 s at the
// player's first shot and then runs off along its flee route; dies by a head or body hit.
#pragma once
#include <string>

#include "creatures/fleeing_stag.h"
#include "platform/anim/clip_player.h"
#include "platform/core/runtime.h"

class Stag_Controller : public creatures::FleeingStag {
 public:
  Stag_Controller();
  void Awake() override;
  void Update() override;

  static void Reflect(rt::ClassBuilder<Stag_Controller>& c);

 private:
  // One frame of the flight along the flee points.
  void Flee(rt::ClipPlayer* clips);

  std::string transformname;
};
