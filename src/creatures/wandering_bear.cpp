// The wandering bear's start and tour.
#include "creatures/wandering_bear.h"

#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"

namespace creatures {

// Keeps the bear on its tour until a charge is due. Awake draws the tour and records the name for
// the death test; Wander then handles death, steps the tour, or returns true and leaves the charge
// to its caller.
void WanderingBear::Awake() {
  animstatus = true;
  death = false;
  objname = gameObject().name();
  StartTour(tour(), clips_.Of(Myself), tourClip_);
}

bool WanderingBear::Wander(rt::SoundClip* sound, const NameDeathStyle& style, float range) {
  if (GUI_Controller::gameover || death) return false;
  if (NameDeath(*this, objname, Myself, animstatus, death, sound, style)) return false;
  if (!FPSInputController::firestatus) {
    TourStep(transform(), tour(), clips_.Of(Myself), tourClip_, Speed);
    return false;
  }
  distance = rt::Vector3::Distance(Myself->position(), myplayer->position());
  // At exactly range the bear still tours; only a smaller distance lets the charge run.
  if (distance >= range) {
    TourStep(transform(), tour(), clips_.Of(Myself), tourClip_, Speed);
    return false;
  }
  return true;
}

}  // namespace creatures
