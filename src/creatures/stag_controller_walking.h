// The walking stag: walks its four-waypoint route until it dies; the shot means nothing to it.
#pragma once
#include <string>

#include "creatures/route_walker.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

class Hit_Body;
class Hit_Head;

// Beside the route walker's fields (creatures/route_walker.h); its reflection table keeps the
// creature's own order.
class StagController_Walking : public creatures::RouteWalker {
 public:
  Hit_Body* bodyhit = nullptr;
  Hit_Head* headhit = nullptr;
  bool headshoot = false;
  bool bodyshoot = false;

  void Awake() override;
  void Update() override;

  static void Reflect(rt::ClassBuilder<StagController_Walking>& c);

 private:
  std::string transformname;
  rt::TerrainCell ground_;  // the ground cell it stands over
};
