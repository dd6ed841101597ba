// The stag: route, look pause, flee and death.
#include "creatures/stag_controller.h"

#include "creatures/creature_death.h"
#include "creatures/leg.h"
#include "creatures/route.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/hit_zones.h"
#include "platform/core/prefetch.h"

namespace {
// Drives a stag that walks its route until a shot is fired, looks up for 3 s, then flees. Each
// frame senses first, then handles the shot, death, flight and route in that order. Waitlook sets
// `bulletfire` before its wait and `runmode` after it, and neither is cleared later, so the stag
// never goes back to its route.
const creatures::RoutePlan kRoute{
    "walk", "swing", 3.0f, {{"idle", 2.8f}, {"idle", 3.0f}, {"swing", 2.8f}, {"idle", 2.0f}}, 3.0f};
}  // namespace

void Stag_Controller::Reflect(rt::ClassBuilder<Stag_Controller>& c) {
  c.Field("moveSpeed", &Stag_Controller::moveSpeed, rt::ranges::kSpeed);
  c.Field("runSpeed", &Stag_Controller::runSpeed, rt::ranges::kSpeed);
  c.State("rotationSpeed", &Stag_Controller::rotationSpeed);
  c.Required("starttarget", &Stag_Controller::starttarget);
  c.Required("target2", &Stag_Controller::target2);
  c.Required("target3", &Stag_Controller::target3);
  c.Required("target4", &Stag_Controller::target4);
  c.Required("myTransform", &Stag_Controller::myTransform);
  c.Field("player", &Stag_Controller::player);
  c.State("distance", &Stag_Controller::distance);
  c.State("starttar", &Stag_Controller::starttar);
  c.State("number", &Stag_Controller::number);
  c.State("runnumber", &Stag_Controller::runnumber);
  c.State("transformname", &Stag_Controller::transformname);
  c.State("bulletfire", &Stag_Controller::bulletfire);
  c.State("death", &Stag_Controller::death);
  c.State("animstate", &Stag_Controller::animstate);
  c.State("runmode", &Stag_Controller::runmode);
  c.Required("runpoint1", &Stag_Controller::runpoint1);
  c.Required("runpoint2", &Stag_Controller::runpoint2);
  c.Required("runpoint3", &Stag_Controller::runpoint3);
  c.Field("deathsound", &Stag_Controller::deathsound);
  c.Required("bodyhit", &Stag_Controller::bodyhit);
  c.Required("headhit", &Stag_Controller::headhit);
  c.State("headshoot", &Stag_Controller::headshoot);
  c.State("bodyshoot", &Stag_Controller::bodyshoot);
  c.Handler("Waitlook", &Stag_Controller::Waitlook);
  ReflectSteps(c);
}
DINO_COMPONENT(Stag_Controller)

Stag_Controller::Stag_Controller() : FleeingStag(3.0f) {}

void Stag_Controller::Awake() {
  // This override replaces the base start, so the base must be called here to reset the flee state
  // and copy the head zone's flag.
  FleeingStag::Awake();
  transformname = myTransform->gameObject().name();
}

void Stag_Controller::Update() {
  // Runs before the game-over test, so the stag stays on the ground even then. It also refreshes
  // the two hit flags that the death test below reads.
  SenseFrame();
  if (GUI_Controller::gameover) return;
  rt::ClipPlayer* clips = clips_.Of(myTransform);
  if (FPSInputController::firestatus) {
    if (death) return;
    // Every frame until the first look pause ends starts one more; they all set the same flags.
    if (!runmode) {
      StartRoutine(Waitlook());
      if (clips) clips->Play("idle");
    }
  }
  if (death) return;
  // Tested before any movement, so a stag that dies in this frame neither flees nor walks on.
  if (creatures::HitZoneDeath(*this, clips, headshoot, bodyshoot, animstate, death, deathsound)) return;
  if (runmode) Flee(clips);
  // Covers both the look pause and the flight, since `runmode` is set only after `bulletfire`.
  // Without it the route leg would also move the body and overwrite `distance`.
  if (bulletfire) return;
  creatures::WalkOwnRoute(*this, clips, kRoute);
}

void Stag_Controller::Flee(rt::ClipPlayer* clips) {
  rt::Transform* const runpoints[3] = {runpoint1, runpoint2, runpoint3};
  // The default reach of 3 applies: with `runnumber` 1 and runpoint1 2.5 away, `runnumber` becomes
  // 2 and the leg to runpoint2 runs in this same frame.
  creatures::FleeLegs(*myTransform, runpoints, runSpeed, rotationSpeed, clips, distance, runnumber);
}
