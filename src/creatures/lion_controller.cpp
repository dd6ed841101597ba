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
  ReflectCharger(c);
  c.Field("deathsound", &LionController::deathsound);
  c.Field("attackdistance", &LionController::attackdistance, rt::ranges::kDistance);
}
DINO_COMPONENT(LionController)

LionController::LionController() : Charger(2.0f) {}

void LionController::Update() { Frame(kRoute, {"death"}); }

void LionController::AttackRoute(rt::ClipPlayer* clips) {
  // The lion's charge moves while 3.0 or more away, not only while farther than 3.0, so it
  // arrives only below 3.0: every distance still steps or arrives.
  constexpr auto kMove = creatures::LegMove::AtLeastThreshold;
  rt::Transform* const points[2] = {attackpoint1, attackpoint2};
  const creatures::ChainRun run{*myTransform, runSpeed, rotationSpeed, clips, creatures::kRunClip, 3.0f, kMove};
  creatures::LegChain(run, points, attacknumber, distance, creatures::ChainEnd::HandOver);
  if (attacknumber == 3.0f) {
    distance = creatures::Leg(*myTransform, player->position(), runSpeed, rotationSpeed, clips, creatures::kRunClip,
                              3.0f, kMove);
    if (distance < attackdistance) {
      if (clips) clips->Play("clawsAttackCombo");
      // Full facing, up and down too: the claws go for the player's view.
      myTransform->LookAt(player->position());
      creatures::Bite(kClawDamage);
    }
  }
}
