// The walker: a creature that walks its four-waypoint route whatever the player does, until
// a body hit on its name kills it; the walking boar, the route rabbit and the walking wolf,
// each by its own plan.
#pragma once
#include <string>

#include "creatures/creature_death.h"
#include "creatures/route.h"
#include "creatures/route_walker.h"
#include "hunt/rules/gui_controller.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

namespace creatures {

// What a walker does on its route, and how high it stands above the ground.
struct WalkerPlan {
  RoutePlan route;
  float heightAboveGround = 0;  // over the terrain's sampled height
};

class Walker : public RouteWalker {
 public:
  // The walker's frame reads its fields, protected ones included.
  template <class C>
  friend void WalkerFrame(C&, const WalkerPlan&);

 protected:
  // The walker's fields and steps as the class `C`'s table, in the walkers' order. The body
  // (`myTransform`) is required of the scene unless `bodyRequired` is false (the walking
  // boar takes its own object).
  template <class C>
  static void ReflectWalker(rt::ClassBuilder<C>& c, bool bodyRequired) {
    c.Field("moveSpeed", &Walker::moveSpeed, rt::ranges::kSpeed);
    c.State("rotationSpeed", &Walker::rotationSpeed);
    c.Required("starttarget", &Walker::starttarget);
    c.Required("target2", &Walker::target2);
    c.Required("target3", &Walker::target3);
    c.Required("target4", &Walker::target4);
    if (bodyRequired) c.Required("myTransform", &Walker::myTransform);
    else c.Field("myTransform", &Walker::myTransform);
    c.Field("player", &Walker::player);
    c.State("distance", &Walker::distance);
    c.State("starttar", &Walker::starttar);
    c.State("number", &Walker::number);
    c.State("transformname", &Walker::transformname);
    c.State("death", &Walker::death);
    c.State("animstate", &Walker::animstate);
    c.Field("deathsound", &Walker::deathsound);
    ReflectSteps(c);
  }

  std::string transformname;  // dies when the last body hit bears this name
  rt::TerrainCell ground_;    // the ground cell it stands over
};

// One frame of a walker by its plan: snapped to the terrain; nothing more while the hunt
// stands or once dead; the death test on its name, which ends the frame when it dies; then
// its route.
template <class C>
void WalkerFrame(C& w, const WalkerPlan& plan) {
  SnapToTerrain(*w.myTransform, w.ground_, plan.heightAboveGround);
  if (GUI_Controller::gameover || w.death) return;
  if (NameDeath(w, w.transformname, w.myTransform, w.animstate, w.death, w.deathsound)) return;
  WalkOwnRoute(w, w.clips_.Of(w.myTransform), plan.route);
}

}  // namespace creatures
