// The charger's frame, look pause and start.
#include "creatures/charger.h"

#include "creatures/creature_death.h"
#include "creatures/route.h"

#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"

namespace creatures {

void Charger::Awake() {
  attacknumber = 1;
  bulletfire = false;
  death = false;
  animstate = true;
  attackmode = false;
  transformname = myTransform->gameObject().name();
}

void Charger::Frame(const RoutePlan& route, const NameDeathStyle& style) {
  if (GUI_Controller::gameover) return;
  if (death) return;
  rt::ClipPlayer* clips = clips_.Of(myTransform);
  if (FPSInputController::firestatus && !attackmode) {
    // Every frame of the look pause starts one more; they all set the same flags.
    StartRoutine(Waitlook());
    if (clips) clips->Play("idle");
  }
  if (NameDeath(*this, transformname, myTransform, animstate, death, deathsound, style)) return;
  if (attackmode) AttackRoute(clips);
  if (bulletfire) return;
  WalkOwnRoute(*this, clips, route);
}

rt::Routine Charger::Waitlook() {
  bulletfire = true;
  co_await rt::WaitForSeconds(lookSeconds_);
  attackmode = true;
}

}  // namespace creatures
