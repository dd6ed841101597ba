// The lion: route, look pause, attack points, claws and death; it is never snapped to the
// ground.
#include "creatures/lion_controller.h"

#include "creatures/creature_death.h"
#include "creatures/leg.h"
#include "creatures/predator.h"
#include "creatures/route.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"

namespace {
constexpr float kClawDamage = 1.0f;
const creatures::RoutePlan kRoute{
    "walk", "idle", 3.0f, {{"idle", 2.8f}, {"idle", 3.0f}, {"idle", 2.8f}, {"idle", 2.0f}}, 3.0f};
}  // namespace

void LionController::Reflect(rt::ClassBuilder<LionController>& c) {
  c.Field("moveSpeed", &LionController::moveSpeed, rt::ranges::kSpeed);
  c.Field("runSpeed", &LionController::runSpeed, rt::ranges::kSpeed);
  c.State("rotationSpeed", &LionController::rotationSpeed);
  c.Required("starttarget", &LionController::starttarget);
  c.Required("target2", &LionController::target2);
  c.Required("target3", &LionController::target3);
  c.Required("target4", &LionController::target4);
  c.Required("myTransform", &LionController::myTransform);
  c.Required("player", &LionController::player);
  c.State("distance", &LionController::distance);
  c.State("starttar", &LionController::starttar);
  c.State("number", &LionController::number);
  c.State("attacknumber", &LionController::attacknumber);
  c.State("transformname", &LionController::transformname);
  c.State("bulletfire", &LionController::bulletfire);
  c.State("death", &LionController::death);
  c.State("animstate", &LionController::animstate);
  c.State("attackmode", &LionController::attackmode);
  c.Required("attackpoint1", &LionController::attackpoint1);
  c.Required("attackpoint2", &LionController::attackpoint2);
  c.Field("deathsound", &LionController::deathsound);
  c.Field("attackdistance", &LionController::attackdistance, rt::ranges::kDistance);
  c.Handler("Waitlook", &LionController::Waitlook);
  c.Handler("Waitone", &LionController::Waitone);
  c.Handler("Waittwo", &LionController::Waittwo);
  c.Handler("Waitthree", &LionController::Waitthree);
  c.Handler("Waitfour", &LionController::Waitfour);
}
DINO_COMPONENT(LionController)

void LionController::Awake() {
  attacknumber = 1;
  bulletfire = false;
  death = false;
  animstate = true;
  attackmode = false;
  transformname = myTransform->gameObject().name();
}

void LionController::Update() {
  if (GUI_Controller::gameover) return;
  // A dead lion stays where it fell: without this, one killed before the shot signal went up
  // would walk its route as a corpse.
  if (death) return;
  rt::ClipPlayer* clips = clips_.Of(myTransform);
  if (FPSInputController::firestatus && !attackmode) {
    // Every frame of the look pause starts one more; they all set the same flags.
    StartRoutine(Waitlook());
    if (clips) clips->Play("idle");
  }
  if (creatures::NameDeath(*this, transformname, myTransform, animstate, death, deathsound, {"death"})) return;
  if (attackmode) AttackRoute(clips);
  if (bulletfire) return;
  creatures::WalkOwnRoute(*this, clips, kRoute);
}

void LionController::AttackRoute(rt::ClipPlayer* clips) {
  // The lion's charge moves while 3.0 or more away, not only while farther than 3.0, so it
  // arrives only below 3.0: every distance still steps or arrives.
  constexpr auto kMove = creatures::LegMove::AtLeastThreshold;
  rt::Transform* const points[2] = {attackpoint1, attackpoint2};
  const creatures::ChainRun run{*myTransform, runSpeed, rotationSpeed, clips, creatures::kRunClip, 3.0f, kMove};
  creatures::LegChain(run, points, attacknumber, distance, creatures::ChainEnd::HandOver);
  if (attacknumber == 3.0f) {
    distance = creatures::Leg(*myTransform, player->position(), runSpeed, rotationSpeed, clips, creatures::kRunClip, 3.0f, kMove);
    if (distance < attackdistance) {
      if (clips) clips->Play("clawsAttackCombo");
      // Full facing, up and down too: the claws go for the player's view.
      myTransform->LookAt(player->position());
      creatures::Bite(kClawDamage);
    }
  }
}

rt::Routine LionController::Waitlook() {
  bulletfire = true;
  co_await rt::WaitForSeconds(2.0f);
  attackmode = true;
}

rt::Routine LionController::Waitone(float waitTime) { return creatures::SetStepAfter(number, 1, waitTime); }

rt::Routine LionController::Waittwo(float waitTime) { return creatures::SetStepAfter(number, 2, waitTime); }

rt::Routine LionController::Waitthree(float waitTime) { return creatures::SetStepAfter(number, 3, waitTime); }

rt::Routine LionController::Waitfour(float waitTime) { return creatures::SetStepAfter(number, 4, waitTime); }
