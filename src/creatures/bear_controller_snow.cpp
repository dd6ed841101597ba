// The snow bear: route, hearing within 50.0, look pause, chase, bites and death.
#include "creatures/bear_controller_snow.h"

#include "creatures/creature_death.h"
#include "creatures/leg.h"
#include "creatures/predator.h"
#include "creatures/route.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"

namespace {
// The test is a strict less-than, so a bear standing exactly 50.0 away does not react.
constexpr float kHearing = 50.0f;
constexpr float kBiteReach = 3.0f;
constexpr float kBiteDamage = 0.8f;
const creatures::RoutePlan kRoute{"walk",
                                  "idle4Legs",
                                  2.0f,
                                  {{"idle4Legs", 2.5f}, {"idle4Legs", 2.0f}, {"idle4Legs", 2.5f}, {"idle4Legs", 2.0f}},
                                  3.0f};
}  // namespace

void Bear_Controller_Snow::Reflect(rt::ClassBuilder<Bear_Controller_Snow>& c) {
  c.Field("moveSpeed", &Bear_Controller_Snow::moveSpeed, rt::ranges::kSpeed);
  c.Field("runSpeed", &Bear_Controller_Snow::runSpeed, rt::ranges::kSpeed);
  c.State("rotationSpeed", &Bear_Controller_Snow::rotationSpeed);
  c.Required("starttarget", &Bear_Controller_Snow::starttarget);
  c.Required("target2", &Bear_Controller_Snow::target2);
  c.Required("target3", &Bear_Controller_Snow::target3);
  c.Required("target4", &Bear_Controller_Snow::target4);
  c.Required("myTransform", &Bear_Controller_Snow::myTransform);
  c.Required("player", &Bear_Controller_Snow::player);
  c.State("distance", &Bear_Controller_Snow::distance);
  c.State("starttar", &Bear_Controller_Snow::starttar);
  c.State("number", &Bear_Controller_Snow::number);
  c.State("transformname", &Bear_Controller_Snow::transformname);
  c.State("bulletfire", &Bear_Controller_Snow::bulletfire);
  c.State("death", &Bear_Controller_Snow::death);
  c.State("animstate", &Bear_Controller_Snow::animstate);
  c.State("runmode", &Bear_Controller_Snow::runmode);
  c.Field("deathsound", &Bear_Controller_Snow::deathsound);
  c.State("playerdistance", &Bear_Controller_Snow::playerdistance);
  c.Handler("Waitlook", &Bear_Controller_Snow::Waitlook);
  ReflectSteps(c);
}
DINO_COMPONENT(Bear_Controller_Snow)

void Bear_Controller_Snow::Awake() {
  playerdistance = 0;
  bulletfire = false;
  death = false;
  animstate = true;
  runmode = false;
  // The name comes from the body's object, not from this component's own, because the death test
  // compares it with the name of the last body hit. myTransform must be set before this runs, as
  // it is used without a null check.
  transformname = myTransform->gameObject().name();
}

// The order of the tests decides the behaviour: ground, end of hunt, look pause, death, chase,
// route. Each later step runs only when the earlier ones let the frame through.
void Bear_Controller_Snow::Update() {
  // Done before the early returns, so the body keeps to the ground after the hunt has ended and
  // after the bear's death.
  creatures::SnapToTerrain(*myTransform, ground_);
  if (GUI_Controller::gameover) return;
  rt::ClipPlayer* clips = clips_.Of(myTransform);
  playerdistance = rt::Vector3::Distance(transform().position(), player->position());
  // Waitlook raises bulletfire at once, so only one look pause ever starts.
  if (playerdistance < kHearing && FPSInputController::firestatus && !death && !runmode && !bulletfire) {
    // The routine raises bulletfire before its first wait, so the route is already skipped further
    // down in this same frame and cannot replace the idle clip.
    StartRoutine(Waitlook());
    if (clips) clips->Play("idle4Legs");
  }
  if (death) return;
  // Tested ahead of the chase and the route, so a hit kills in any phase. Returning in the frame
  // of death keeps a run, bite or walk from replacing the death clip.
  if (creatures::NameDeath(*this, transformname, myTransform, animstate, death, deathsound, {"4LegsDeath"})) return;
  if (runmode) {
    distance = creatures::PlayerLeg(*myTransform, *player, runSpeed, rotationSpeed, clips, kBiteReach,
                                    "2LegsBiteAttack", kBiteDamage);
    return;
  }
  // Covers the two seconds between hearing the shot and charging. Neither flag is lowered outside
  // Awake, so the bear never goes back to its route.
  if (bulletfire) return;
  creatures::WalkOwnRoute(*this, clips, kRoute);
}

rt::Routine Bear_Controller_Snow::Waitlook() {
  bulletfire = true;
  co_await rt::WaitForSeconds(2.0f);
  // Set even when the bear was killed during the pause; Update returns on death before it gets to
  // the chase.
  runmode = true;
}
