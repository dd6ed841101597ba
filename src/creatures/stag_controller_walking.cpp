// The walking stag: route and death, deaf to the shot.
#include "creatures/stag_controller_walking.h"

#include "creatures/creature_death.h"
#include "creatures/route.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/hit_zones.h"
#include "platform/core/prefetch.h"

namespace {
// Walks a stag along its route until a head or body hit kills it. Update keeps a fixed order: it
// settles the body on the ground, copies the hit flags, then either leaves early or goes on to the
// death test and the route. The flags travel from the Hit_Head and Hit_Body objects through this
// class's own copies into HitZoneDeath.
const creatures::RoutePlan kRoute{
    "walk", "idle", 3.0f, {{"swing", 2.8f}, {"idle", 3.0f}, {"swing", 2.8f}, {"idle", 2.0f}}, 3.0f};
}  // namespace

void StagController_Walking::Reflect(rt::ClassBuilder<StagController_Walking>& c) {
  c.Field("moveSpeed", &StagController_Walking::moveSpeed, rt::ranges::kSpeed);
  c.State("rotationSpeed", &StagController_Walking::rotationSpeed);
  c.Required("starttarget", &StagController_Walking::starttarget);
  c.Required("target2", &StagController_Walking::target2);
  c.Required("target3", &StagController_Walking::target3);
  c.Required("target4", &StagController_Walking::target4);
  c.Required("myTransform", &StagController_Walking::myTransform);
  // Not required, unlike bodyhit and headhit: Update reads both hit objects every frame but does
  // not read player itself.
  c.Field("player", &StagController_Walking::player);
  c.State("distance", &StagController_Walking::distance);
  c.State("starttar", &StagController_Walking::starttar);
  c.State("number", &StagController_Walking::number);
  c.State("transformname", &StagController_Walking::transformname);
  c.State("death", &StagController_Walking::death);
  c.State("animstate", &StagController_Walking::animstate);
  c.Field("deathsound", &StagController_Walking::deathsound);
  c.Required("bodyhit", &StagController_Walking::bodyhit);
  c.Required("headhit", &StagController_Walking::headhit);
  c.State("headshoot", &StagController_Walking::headshoot);
  c.State("bodyshoot", &StagController_Walking::bodyshoot);
  ReflectSteps(c);
}
DINO_COMPONENT(StagController_Walking)

void StagController_Walking::Awake() {
  death = false;
  animstate = true;
  headshoot = headhit->headshoot;
  // The name is taken from the body's object, which need not be the object this component sits on.
  transformname = myTransform->gameObject().name();
}

void StagController_Walking::Update() {
  // This frame reads these far-apart objects: fetch them together, while the ground is sampled
  // (the waypoint was hinted to the frame loop at the end of the last frame).
  rt::Prefetch(headhit, bodyhit, clips_.Of(myTransform));
  // Snapping and the flag copies stand before the exit below, so they go on after death and after
  // the hunt has ended.
  creatures::SnapToTerrain(*myTransform, ground_);
  headshoot = headhit->headshoot;
  bodyshoot = bodyhit->bodyshoot;
  if (GUI_Controller::gameover || death) return;
  rt::ClipPlayer* clips = clips_.Of(myTransform);
  // Relies on the flags copied above in this same frame. When it returns true the frame ends and
  // the stag takes no step.
  if (creatures::HitZoneDeath(*this, clips, headshoot, bodyshoot, animstate, death, deathsound)) return;
  creatures::WalkOwnRoute(*this, clips, kRoute);
}
