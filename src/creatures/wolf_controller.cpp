// The wolf: route, look pause, attack route, bites and death.
#include "creatures/wolf_controller.h"

#include "creatures/creature_death.h"
#include "creatures/leg.h"
#include "creatures/predator.h"
#include "creatures/route.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"

namespace {
// Gives the Charger base the wolf's own route, attack points and bite. Update settles the body on
// the ground and passes the frame to the base; AttackRoute runs the attack points and then goes
// for the player, with attacknumber and distance kept in members between frames.
constexpr float kHeightAboveGround = 2.2f;
constexpr float kBiteReach = 4.0f;
constexpr float kBiteDamage = 0.2f;
const creatures::RoutePlan kRoute{
    "walk", "idle", 3.0f, {{"idle", 2.8f}, {"idle", 3.0f}, {"idle", 2.8f}, {"idle", 2.0f}}, 3.0f};
}  // namespace

void Wolf_Controller::Reflect(rt::ClassBuilder<Wolf_Controller>& c) {
  ReflectCharger(c);
  c.Required("attackpoint3", &Wolf_Controller::attackpoint3);
  c.Required("attackpoint4", &Wolf_Controller::attackpoint4);
  c.Required("attackpoint5", &Wolf_Controller::attackpoint5);
  c.Field("deathsound", &Wolf_Controller::deathsound);
}
DINO_COMPONENT(Wolf_Controller)

Wolf_Controller::Wolf_Controller() : Charger(3.0f) {}

void Wolf_Controller::Update() {
  creatures::SnapToTerrain(*myTransform, ground_, kHeightAboveGround);
  Frame(kRoute, {"die"});
}

void Wolf_Controller::AttackRoute(rt::ClipPlayer* clips) {
  rt::Transform* const points[5] = {attackpoint1, attackpoint2, attackpoint3, attackpoint4, attackpoint5};
  const creatures::ChainRun run{*myTransform, runSpeed, rotationSpeed, clips, creatures::kRunClip};
  creatures::LegChain(run, points, attacknumber, distance, creatures::ChainEnd::HandOver);
  // 6 is one past the five points. The test follows LegChain, so if the chain leaves attacknumber
  // at 6, the chase starts in that same frame and distance takes PlayerLeg's result.
  if (attacknumber == 6.0f)
    distance = creatures::PlayerLeg(*myTransform, *player, runSpeed, rotationSpeed, clips, kBiteReach,
                                    creatures::kBiteClip, kBiteDamage);
}
