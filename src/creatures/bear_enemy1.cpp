// The wandering bear that charges: tour, chase, bites and death.
#include "creatures/bear_enemy1.h"

#include "creatures/creature_death.h"
#include "creatures/predator.h"
#include "creatures/tag_targets.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"

namespace {
constexpr float kRange = 50.0f;
constexpr float kBiteReach = 5.0f;
constexpr float kBiteDamage = 0.8f;
}  // namespace

void BearEnemy1::Reflect(rt::ClassBuilder<BearEnemy1>& c) {
  c.Required("Myself", &BearEnemy1::Myself);
  c.Field("Speed", &BearEnemy1::Speed, rt::ranges::kSpeed);
  c.State("targetPosition", &BearEnemy1::targetPosition);
  c.State("player", &BearEnemy1::player);
  c.State("path", &BearEnemy1::path);
  c.State("way1", &BearEnemy1::way1);
  c.State("way2", &BearEnemy1::way2);
  c.State("way3", &BearEnemy1::way3);
  c.State("objname", &BearEnemy1::objname);
  c.State("animstatus", &BearEnemy1::animstatus);
  c.State("death", &BearEnemy1::death);
  c.Required("myplayer", &BearEnemy1::myplayer);
  c.State("distance", &BearEnemy1::distance);
  c.Field("runspeed", &BearEnemy1::runspeed, rt::ranges::kSpeed);
  c.Field("deathsound", &BearEnemy1::deathsound);
}
DINO_COMPONENT(BearEnemy1)

void BearEnemy1::Awake() {
  animstatus = true;
  death = false;
  objname = gameObject().name();
  creatures::StartTour(tour(), clips_.Of(Myself), "walk");
}

void BearEnemy1::Update() {
  if (GUI_Controller::gameover || death) return;
  if (creatures::NameDeath(*this, objname, Myself, animstatus, death, deathsound, {"4LegsDeath"})) return;
  if (!FPSInputController::firestatus) {
    creatures::TourStep(transform(), tour(), clips_.Of(Myself), "walk", Speed);
    return;
  }
  distance = rt::Vector3::Distance(Myself->position(), myplayer->position());
  // Wanders or chases by the distance alone, every frame.
  if (distance >= kRange) {
    creatures::TourStep(transform(), tour(), clips_.Of(Myself), "walk", Speed);
    return;
  }
  rt::ClipPlayer* clips = clips_.Of(Myself);
  if (distance <= kBiteReach) {
    if (clips) clips->Play("2LegsBiteAttack");
    creatures::Bite(kBiteDamage);
    return;
  }
  if (clips) clips->Play("run");
  creatures::RunAt(transform(), myplayer->position(), targetPosition, runspeed);
}
