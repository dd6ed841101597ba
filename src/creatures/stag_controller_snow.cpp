// The snow stag: hearing range, walking look pause, flee and death.
#include "creatures/stag_controller_snow.h"

#include "creatures/creature_death.h"
#include "creatures/leg.h"
#include "creatures/route.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/hit_zones.h"
#include "platform/core/prefetch.h"

namespace {
// Runs the snow stag's frame as a chain of stages: sensing, end of hunt, hearing, death, flight
// and route. A stage that returns keeps the later ones from running, so Flee and WalkOwnRoute
// never both run in one frame. The flags that choose between them, such as death, runmode and
// bulletfire, are members that Reflect also registers by name.
const creatures::RoutePlan kRoute{
    "walk", "idle", 4.0f, {{"swing", 3.8f}, {"idle", 4.0f}, {"idle", 3.8f}, {"idle", 3.0f}}, 3.0f};
constexpr float kHearing = 25.0f;  // the shot is heard only nearer than this
}  // namespace

void Stag_Controller_Snow::Reflect(rt::ClassBuilder<Stag_Controller_Snow>& c) {
  c.Field("moveSpeed", &Stag_Controller_Snow::moveSpeed, rt::ranges::kSpeed);
  c.Field("runSpeed", &Stag_Controller_Snow::runSpeed, rt::ranges::kSpeed);
  c.State("rotationSpeed", &Stag_Controller_Snow::rotationSpeed);
  c.Required("starttarget", &Stag_Controller_Snow::starttarget);
  c.Required("target2", &Stag_Controller_Snow::target2);
  c.Required("target3", &Stag_Controller_Snow::target3);
  c.Required("target4", &Stag_Controller_Snow::target4);
  c.Required("myTransform", &Stag_Controller_Snow::myTransform);
  c.Required("player", &Stag_Controller_Snow::player);
  c.State("distance", &Stag_Controller_Snow::distance);
  c.State("starttar", &Stag_Controller_Snow::starttar);
  c.State("number", &Stag_Controller_Snow::number);
  c.State("runnumber", &Stag_Controller_Snow::runnumber);
  c.State("bulletfire", &Stag_Controller_Snow::bulletfire);
  c.State("death", &Stag_Controller_Snow::death);
  c.State("animstate", &Stag_Controller_Snow::animstate);
  c.State("runmode", &Stag_Controller_Snow::runmode);
  c.Required("runpoint1", &Stag_Controller_Snow::runpoint1);
  c.Required("runpoint2", &Stag_Controller_Snow::runpoint2);
  c.Required("runpoint3", &Stag_Controller_Snow::runpoint3);
  c.Field("deathsound", &Stag_Controller_Snow::deathsound);
  c.State("playerdistance", &Stag_Controller_Snow::playerdistance);
  c.Required("bodyhit", &Stag_Controller_Snow::bodyhit);
  c.Required("headhit", &Stag_Controller_Snow::headhit);
  c.State("headshoot", &Stag_Controller_Snow::headshoot);
  c.State("bodyshoot", &Stag_Controller_Snow::bodyshoot);
  c.Handler("Waitlook", &Stag_Controller_Snow::Waitlook);
  ReflectSteps(c);
}
DINO_COMPONENT(Stag_Controller_Snow)

Stag_Controller_Snow::Stag_Controller_Snow() : FleeingStag(4.0f) {}

void Stag_Controller_Snow::Awake() {
  playerdistance = 0;
  FleeingStag::Awake();
}

void Stag_Controller_Snow::Update() {
  SenseFrame();
  // SenseFrame comes before this exit and so still runs after the hunt has ended, while hearing,
  // death and movement stop.
  if (GUI_Controller::gameover) return;
  rt::ClipPlayer* clips = clips_.Of(myTransform);
  // Measured from this object's own transform, not from myTransform, and before the death exit, so
  // the value is still refreshed after the stag dies.
  playerdistance = rt::Vector3::Distance(transform().position(), player->position());
  // The shot stays up, so a stag out of hearing starts its look pause once it comes near.
  if (playerdistance < kHearing && FPSInputController::firestatus && !death && !runmode && !bulletfire) {
    // The limit is strict: with the shot up, a distance of 24.9 gets here and 25.0 does not. The
    // pause starts before the death test below, so a stag can begin it and die in the same frame.
    StartRoutine(Waitlook());
    if (clips) clips->Play("idle");
  }
  if (death) return;
  if (creatures::HitZoneDeath(*this, clips, headshoot, bodyshoot, animstate, death, deathsound, {.tagDeadBody = true}))
    return;
  if (runmode) {
    Flee(clips);
    return;
  }
  // The look pause does not stop the route: the stag walks on until it runs.
  creatures::WalkOwnRoute(*this, clips, kRoute);
}

void Stag_Controller_Snow::Flee(rt::ClipPlayer* clips) {
  // Rebuilt each frame from the three scene points; runnumber and distance are members, so they
  // outlast the frame.
  rt::Transform* const runpoints[3] = {runpoint1, runpoint2, runpoint3};
  creatures::FleeLegs(*myTransform, runpoints, runSpeed, rotationSpeed, clips, distance, runnumber);
}
