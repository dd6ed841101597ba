// The running rabbit: the tour of tagged targets and name-match death.
#include "creatures/rabbit_controller.h"

#include "creatures/creature_death.h"
#include "creatures/leg.h"
#include "creatures/tag_targets.h"
#include "hunt/rules/gui_controller.h"

// Runs a rabbit along its tour until a name match kills it or the game ends. Awake stores the
// object's name and starts the tour; Update then grounds the body, tests for death and only then
// takes a tour step. A separate timed routine can end the hunt while the rabbit lives.
void Rabbit_Controller::Reflect(rt::ClassBuilder<Rabbit_Controller>& c) {
  c.Required("Myself", &Rabbit_Controller::Myself);
  c.Field("Speed", &Rabbit_Controller::Speed, rt::ranges::kSpeed);
  c.Field("runspeed", &Rabbit_Controller::runspeed, rt::ranges::kSpeed);
  c.Field("footstepSound", &Rabbit_Controller::footstepSound);
  c.State("targetPosition", &Rabbit_Controller::targetPosition);
  c.Field("timethink", &Rabbit_Controller::timethink);
  c.State("player", &Rabbit_Controller::player);
  c.State("path", &Rabbit_Controller::path);
  c.State("way1", &Rabbit_Controller::way1);
  c.State("way2", &Rabbit_Controller::way2);
  c.State("way3", &Rabbit_Controller::way3);
  c.State("objname", &Rabbit_Controller::objname);
  c.State("animstatus", &Rabbit_Controller::animstatus);
  c.State("death", &Rabbit_Controller::death);
  c.Field("myplayer", &Rabbit_Controller::myplayer);
  c.Field("desiredPos", &Rabbit_Controller::desiredPos, rt::ranges::kPosition);
  c.Field("deathsound", &Rabbit_Controller::deathsound);
  c.Handler("waitfordeath", &Rabbit_Controller::waitfordeath);
}
DINO_COMPONENT(Rabbit_Controller)

void Rabbit_Controller::Awake() {
  animstatus = true;
  death = false;
  // The name comes from this component's own object, not from `Myself`, which may be another one.
  objname = gameObject().name();
  creatures::StartTour(tour(), clips_.Of(Myself), "run");
}

void Rabbit_Controller::Update() {
  // Comes before the early return, so the body is still kept on the ground after death or game
  // over.
  creatures::SnapToTerrain(*Myself, ground_);
  if (GUI_Controller::gameover || death) return;
  if (creatures::NameDeath(*this, objname, Myself, animstatus, death, deathsound)) return;
  creatures::TourStep(transform(), tour(), clips_.Of(Myself), "run", Speed);
}

rt::Routine Rabbit_Controller::waitfordeath() {
  co_await rt::WaitForSeconds(3.0f);
  // `death` is read after the wait, so a kill at any moment within the 3 s prevents the loss.
  if (!death) {
    GUI_Controller::missionfailed = true;
    rt::Time::SetTimeScale(0);
  }
}
