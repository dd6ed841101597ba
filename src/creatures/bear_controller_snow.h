// The snow bear: walks its four-waypoint route; once the player has fired and is within
// 50.0 it stands 2 s, then chases and bites the player; a body hit on its name kills it.
#pragma once
#include <string>

#include "creatures/route_walker.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

// Beside the route walker's fields (creatures/route_walker.h); its reflection table keeps the
// creature's own order.
class Bear_Controller_Snow : public creatures::RouteWalker {
 public:
  float runSpeed = 3;  // running speed at the player

  void Awake() override;
  void Update() override;

  rt::Routine Waitlook();

  static void Reflect(rt::ClassBuilder<Bear_Controller_Snow>& c);

 private:
  std::string transformname;  // the bear's identity for the death test
  bool bulletfire = false;    // the look pause has started; the route is over
  bool runmode = false;       // charging; never cleared
  float playerdistance = 0;   // from this object to the player, every frame
  rt::TerrainCell ground_;    // the ground cell it stands over
};
