// The wolf: route, look pause, attack route, bites and death.
#include "creatures/wolf_controller.h"

#include "creatures/creature_death.h"
#include "creatures/leg.h"
#include "creatures/predator.h"
#include "creatures/route.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"

namespace {
constexpr float kHeightAboveGround = 2.2f;
constexpr float kBiteReach = 4.0f;
constexpr float kBiteDamage = 0.2f;
const creatures::RoutePlan kRoute{
    "walk", "idle", 3.0f, {{"idle", 2.8f}, {"idle", 3.0f}, {"idle", 2.8f}, {"idle", 2.0f}}, 3.0f};
}  // namespace

void Wolf_Controller::Reflect(rt::ClassBuilder<Wolf_Controller>& c) {
  c.Field("moveSpeed", &Wolf_Controller::moveSpeed, rt::ranges::kSpeed);
  c.Field("runSpeed", &Wolf_Controller::runSpeed, rt::ranges::kSpeed);
  c.State("rotationSpeed", &Wolf_Controller::rotationSpeed);
  c.Required("starttarget", &Wolf_Controller::starttarget);
  c.Required("target2", &Wolf_Controller::target2);
  c.Required("target3", &Wolf_Controller::target3);
  c.Required("target4", &Wolf_Controller::target4);
  c.Required("myTransform", &Wolf_Controller::myTransform);
  c.Required("player", &Wolf_Controller::player);
  c.State("distance", &Wolf_Controller::distance);
  c.State("starttar", &Wolf_Controller::starttar);
  c.State("number", &Wolf_Controller::number);
  c.State("attacknumber", &Wolf_Controller::attacknumber);
  c.State("transformname", &Wolf_Controller::transformname);
  c.State("bulletfire", &Wolf_Controller::bulletfire);
  c.State("death", &Wolf_Controller::death);
  c.State("animstate", &Wolf_Controller::animstate);
  c.State("attackmode", &Wolf_Controller::attackmode);
  c.Required("attackpoint1", &Wolf_Controller::attackpoint1);
  c.Required("attackpoint2", &Wolf_Controller::attackpoint2);
  c.Required("attackpoint3", &Wolf_Controller::attackpoint3);
  c.Required("attackpoint4", &Wolf_Controller::attackpoint4);
  c.Required("attackpoint5", &Wolf_Controller::attackpoint5);
  c.Field("deathsound", &Wolf_Controller::deathsound);
  c.Handler("Waitlook", &Wolf_Controller::Waitlook);
  c.Handler("Waitone", &Wolf_Controller::Waitone);
  c.Handler("Waittwo", &Wolf_Controller::Waittwo);
  c.Handler("Waitthree", &Wolf_Controller::Waitthree);
  c.Handler("Waitfour", &Wolf_Controller::Waitfour);
}
DINO_COMPONENT(Wolf_Controller)

void Wolf_Controller::Awake() {
  attacknumber = 1;
  bulletfire = false;
  death = false;
  animstate = true;
  attackmode = false;
  transformname = myTransform->gameObject().name();
}

void Wolf_Controller::Update() {
  creatures::SnapToTerrain(*myTransform, ground_, kHeightAboveGround);
  if (GUI_Controller::gameover) return;
  // A dead wolf stays where it fell: without this, one killed before the shot signal went up
  // would walk its route as a corpse.
  if (death) return;
  rt::ClipPlayer* clips = clips_.Of(myTransform);
  if (FPSInputController::firestatus && !attackmode) {
    // Every frame of the look pause starts one more; they all set the same flags.
    StartRoutine(Waitlook());
    if (clips) clips->Play("idle");
  }
  if (creatures::NameDeath(*this, transformname, myTransform, animstate, death, deathsound)) return;
  if (attackmode) AttackRoute(clips);
  if (bulletfire) return;
  creatures::WalkOwnRoute(*this, clips, kRoute);
}

void Wolf_Controller::AttackRoute(rt::ClipPlayer* clips) {
  rt::Transform* const points[5] = {attackpoint1, attackpoint2, attackpoint3, attackpoint4, attackpoint5};
  const creatures::ChainRun run{*myTransform, runSpeed, rotationSpeed, clips, creatures::kRunClip};
  creatures::LegChain(run, points, attacknumber, distance, creatures::ChainEnd::HandOver);
  if (attacknumber == 6.0f)
    distance = creatures::PlayerLeg(*myTransform, *player, runSpeed, rotationSpeed, clips, kBiteReach, creatures::kBiteClip,
                                    kBiteDamage);
}

rt::Routine Wolf_Controller::Waitlook() {
  bulletfire = true;
  co_await rt::WaitForSeconds(3.0f);
  attackmode = true;
}

rt::Routine Wolf_Controller::Waitone(float waitTime) { return creatures::SetStepAfter(number, 1, waitTime); }

rt::Routine Wolf_Controller::Waittwo(float waitTime) { return creatures::SetStepAfter(number, 2, waitTime); }

rt::Routine Wolf_Controller::Waitthree(float waitTime) { return creatures::SetStepAfter(number, 3, waitTime); }

rt::Routine Wolf_Controller::Waitfour(float waitTime) { return creatures::SetStepAfter(number, 4, waitTime); }
