// The fleeing stag: a route walker that looks up at the player's shot, then runs off along
// its three flee points; it dies by its hit zones' flags (the stag and the snow stag).
#pragma once

#include "creatures/leg.h"
#include "creatures/route_walker.h"
#include "hunt/rules/hit_zones.h"
#include "platform/anim/clip_player.h"
#include "platform/core/prefetch.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

namespace creatures {

class FleeingStag : public RouteWalker {
 public:
  float runSpeed = 3;  // running speed on the flee route
  rt::Transform* runpoint1 = nullptr;
  rt::Transform* runpoint2 = nullptr;
  rt::Transform* runpoint3 = nullptr;  // the stag stays here once it has fled
  Hit_Body* bodyhit = nullptr;
  Hit_Head* headhit = nullptr;
  bool headshoot = false;  // copies of the zones' flags, taken every frame
  bool bodyshoot = false;

  void Awake() override;

  // The look pause: from its start the stag has heard the shot; `lookSeconds` of game time
  // later it runs.
  rt::Routine Waitlook();

 protected:
  explicit FleeingStag(float lookSeconds) : lookSeconds_(lookSeconds) {}

  // The start of every frame: the far objects this frame reads fetched together while the
  // ground is sampled (the waypoint was hinted to the frame loop at the end of the last
  // frame), then the zones' flags copied.
  void SenseFrame() {
    rt::Prefetch(headhit, bodyhit, clips_.Of(myTransform));
    SnapToTerrain(*myTransform, ground_);
    headshoot = headhit->headshoot;
    bodyshoot = bodyhit->bodyshoot;
  }
  float runnumber = 1;      // flee step 1..3
  bool bulletfire = false;  // the look pause has started
  bool runmode = false;     // fleeing; never cleared

 private:
  float lookSeconds_;
  rt::TerrainCell ground_;  // the ground cell it stands over
};

}  // namespace creatures
