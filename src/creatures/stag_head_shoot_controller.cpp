// The head-shot stag: route from step 1 and death.
#include "creatures/stag_head_shoot_controller.h"

#include "creatures/creature_death.h"
#include "creatures/route.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/hit_zones.h"

namespace {
// No first leg: the first-arrival entries are never used.
const creatures::RoutePlan kRoute{
    "walk", "idle", 3.0f, {{"swing", 3.8f}, {"idle", 4.0f}, {"swing", 3.8f}, {"idle", 3.0f}}, 3.0f};
}  // namespace

void StagHeadShoot_Controller::Reflect(rt::ClassBuilder<StagHeadShoot_Controller>& c) {
  c.Field("moveSpeed", &StagHeadShoot_Controller::moveSpeed, rt::ranges::kSpeed);
  c.State("rotationSpeed", &StagHeadShoot_Controller::rotationSpeed);
  c.Required("target1", &StagHeadShoot_Controller::target1);
  c.Required("target2", &StagHeadShoot_Controller::target2);
  c.Required("target3", &StagHeadShoot_Controller::target3);
  c.Required("target4", &StagHeadShoot_Controller::target4);
  // Not required of the scene, since Awake overwrites it with this object's own transform.
  c.Field("myTransform", &StagHeadShoot_Controller::myTransform);
  c.State("distance", &StagHeadShoot_Controller::distance);
  c.State("number", &StagHeadShoot_Controller::number);
  c.State("transformname", &StagHeadShoot_Controller::transformname);
  c.State("death", &StagHeadShoot_Controller::death);
  c.State("animstate", &StagHeadShoot_Controller::animstate);
  c.Field("deathsound", &StagHeadShoot_Controller::deathsound);
  c.Required("bodyhit", &StagHeadShoot_Controller::bodyhit);
  c.Required("headhit", &StagHeadShoot_Controller::headhit);
  c.State("headshoot", &StagHeadShoot_Controller::headshoot);
  c.State("bodyshoot", &StagHeadShoot_Controller::bodyshoot);
  ReflectSteps(c);
}
DINO_COMPONENT(StagHeadShoot_Controller)

void StagHeadShoot_Controller::Awake() {
  // The targets array in Update counts from 0, so step 1 is target2: the walk goes target2,
  // target3, target4 and only then target1.
  number = 1;
  headshoot = headhit->headshoot;
  death = false;
  animstate = true;
  myTransform = &transform();  // whatever the scene gave
  transformname = gameObject().name();
  // The time scale is global: this affects everything that runs on scaled time, not just this
  // stag.
  rt::Time::SetTimeScale(1);
}

void StagHeadShoot_Controller::Update() {
  // Runs for a dead stag and a finished hunt too, which keeps the body on the ground. It
  // dereferences myTransform, so Awake must have run.
  creatures::SnapToTerrain(*myTransform, ground_);
  headshoot = headhit->headshoot;
  bodyshoot = bodyhit->bodyshoot;
  if (GUI_Controller::gameover || death) return;
  rt::ClipPlayer* clips = clips_.Of(myTransform);
  // Must come before WalkRoute: a true result ends the frame, so the stag does not step on once
  // its death is handled.
  if (creatures::HitZoneDeath(*this, clips, headshoot, bodyshoot, animstate, death, deathsound,
                              {.logHeadShot = true, .tagDeadBody = true}))
    return;
  rt::Transform* const targets[4] = {target1, target2, target3, target4};
  // The route's inputs are spelled out because this class derives from RouteSteps and holds its
  // own waypoints, speeds and distance. It has no starttar field, and nullptr is passed instead.
  creatures::WalkRoute({*this, &creatures::OwnStepRoutine<StagHeadShoot_Controller>, *myTransform, targets, moveSpeed,
                        rotationSpeed, distance, nullptr, number, clips},
                       kRoute);
}
