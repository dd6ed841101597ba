// The walker: a creature that walks its four-waypoint route whatever the player does, until
// a body hit on its name kills it; the walking boar, the route rabbit and the walking wolf,
// each by its own plan.
#pragma once

#include "creatures/creature_death.h"
#include "creatures/route.h"
#include "hunt/rules/gui_controller.h"

namespace creatures {

// What a walker does on its route, and how high it stands above the ground.
struct WalkerPlan {
  RoutePlan route;
  float heightAboveGround = 0;  // over the terrain's sampled height
};

// One frame of a walker with the usual route fields (see WalkOwnRoute), `transformname`,
// `death`, `animstate`, `deathsound`, its body's clip player cache `clips_` and its ground
// cell `ground_`: snapped to the terrain; nothing more while the hunt stands or once dead;
// the death test on its name, which ends the frame when it dies; then its route.
template <class Walker>
void WalkerFrame(Walker& w, const WalkerPlan& plan) {
  SnapToTerrain(*w.myTransform, w.ground_, plan.heightAboveGround);
  if (GUI_Controller::gameover || w.death) return;
  if (NameDeath(w, w.transformname, w.myTransform, w.animstate, w.death, w.deathsound)) return;
  WalkOwnRoute(w, w.clips_.Of(w.myTransform), plan.route);
}

}  // namespace creatures
