// The wandering bear that charges: tour, chase, bites and death.
#include "creatures/bear_enemy1.h"

#include "creatures/creature_death.h"
#include "creatures/predator.h"
#include "creatures/tag_targets.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"

namespace {
// Drives a bear that tours until the player has fired, then chooses each frame between touring,
// chasing and biting. It keeps no memory of a chase: at 50 or more from the player it goes back to
// its tour, and nearer it runs again. Death is tested before any movement, so a hit also stops a
// bear that is still wandering.
constexpr float kRange = 50.0f;
constexpr float kBiteReach = 5.0f;
constexpr float kBiteDamage = 0.8f;
}  // namespace

void BearEnemy1::Reflect(rt::ClassBuilder<BearEnemy1>& c) {
  ReflectBear(c);
  c.Field("runspeed", &BearEnemy1::runspeed, rt::ranges::kSpeed);
  c.Field("deathsound", &BearEnemy1::deathsound);
}
DINO_COMPONENT(BearEnemy1)

BearEnemy1::BearEnemy1() : WanderingBear("walk") {}

void BearEnemy1::Update() {
  // Wanders or chases by the distance alone, every frame.
  if (!Wander(deathsound, {"4LegsDeath"}, kRange)) return;
  rt::ClipPlayer* clips = clips_.Of(Myself);
  if (distance <= kBiteReach) {
    if (clips) clips->Play("2LegsBiteAttack");
    creatures::Bite(kBiteDamage);
    return;
  }
  if (clips) clips->Play("run");
  creatures::RunAt(transform(), myplayer->position(), targetPosition, runspeed);
}
