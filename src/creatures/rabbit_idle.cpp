// The sitting rabbit: "idle" cross-faded, and name-match death.
#include "creatures/rabbit_idle.h"

#include "creatures/creature_death.h"
#include "hunt/rules/gui_controller.h"

// Keeps a rabbit idling in place until its stored name brings its death. Awake must store that
// name before Update hands it to NameDeath.
void Rabbit_Idle::Reflect(rt::ClassBuilder<Rabbit_Idle>& c) {
  c.Required("Myself", &Rabbit_Idle::Myself);
  c.State("objname", &Rabbit_Idle::objname);
  c.State("animstatus", &Rabbit_Idle::animstatus);
  c.State("death", &Rabbit_Idle::death);
  c.Field("deathsound", &Rabbit_Idle::deathsound);
}
DINO_COMPONENT(Rabbit_Idle)

void Rabbit_Idle::Awake() {
  animstatus = true;
  death = false;
  objname = gameObject().name();
}

void Rabbit_Idle::Update() {
  if (GUI_Controller::gameover || death) return;
  if (creatures::NameDeath(*this, objname, Myself, animstatus, death, deathsound)) return;
  // Reached only while the rabbit lives: the returns above keep the idle from being faded in
  // during the death frame or after it.
  if (rt::ClipPlayer* clips = clips_.Of(Myself)) clips->CrossFade("idle", 0.1f);
}
