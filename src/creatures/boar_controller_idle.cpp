// The standing boar: "bite" replayed, and name-match death.
#include "creatures/boar_controller_idle.h"

#include "creatures/creature_death.h"
#include "creatures/leg.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/hit_zones.h"

void BoarController_Idle::Reflect(rt::ClassBuilder<BoarController_Idle>& c) {
  c.Field("myTransform", &BoarController_Idle::myTransform);
  c.Field("player", &BoarController_Idle::player);
  c.State("transformname", &BoarController_Idle::transformname);
  c.State("death", &BoarController_Idle::death);
  c.State("animstate", &BoarController_Idle::animstate);
  c.Field("deathsound", &BoarController_Idle::deathsound);
}
DINO_COMPONENT(BoarController_Idle)

void BoarController_Idle::Awake() {
  death = false;
  animstate = true;
  // Snapping, clips and the death test all work through this pointer, so they act on the same
  // object whose name is stored below.
  myTransform = &transform();  // whatever the scene gave
  transformname = gameObject().name();
}

void BoarController_Idle::Update() {
  creatures::SnapToTerrain(*myTransform, ground_);
  if (GUI_Controller::gameover || death) return;
  // Death goes by name alone: every standing boar that shares the name of the last body hit would
  // die, so names need to be unique in a scene.
  if (transformname != Hit_Body::name) {
    if (rt::ClipPlayer* clips = clips_.Of(myTransform)) clips->Play("bite");
  } else if (animstate) {
    // Repeats the name test, then plays the default "die" clip with sound and counts the kill. It
    // raises death, so the next frame stops at the check above.
    creatures::NameDeath(*this, transformname, myTransform, animstate, death, deathsound);
  }
}
