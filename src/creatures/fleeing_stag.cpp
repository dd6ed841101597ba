// The fleeing stag's start and look pause.
#include "creatures/fleeing_stag.h"

namespace creatures {

void FleeingStag::Awake() {
  headshoot = headhit->headshoot;
  runnumber = 1;
  bulletfire = false;
  death = false;
  runmode = false;
  animstate = true;
}

rt::Routine FleeingStag::Waitlook() {
  bulletfire = true;
  co_await rt::WaitForSeconds(lookSeconds_);
  runmode = true;
}

}  // namespace creatures
