// The kill counter and the target check.
#include "hunt/rules/vuvure_counter.h"

#include <climits>

#include "hunt/rules/gui_controller.h"

int VuvureCounter::totalanimals = 0;
int VuvureCounter::killedanimals = 0;
int VuvureCounter::headshoots = 0;
int VuvureCounter::bodyshoots = 0;
DINO_STATIC_IN(VuvureCounter, totalanimals, 0, INT_MAX)
DINO_STATIC_IN(VuvureCounter, killedanimals, 0, INT_MAX)
DINO_STATIC_IN(VuvureCounter, headshoots, 0, INT_MAX)
DINO_STATIC_IN(VuvureCounter, bodyshoots, 0, INT_MAX)

void VuvureCounter::Reflect(rt::ClassBuilder<VuvureCounter>& c) {
  c.State("totalkilled", &VuvureCounter::totalkilled);
  c.Handler("waitcomplete", &VuvureCounter::waitcomplete);
}
DINO_COMPONENT(VuvureCounter)

void VuvureCounter::Start() {
  totalkilled = 0;
  waitStartedAt_ = std::numeric_limits<double>::quiet_NaN();
  headshoots = 0;
  bodyshoots = 0;
  killedanimals = 0;
}

void VuvureCounter::Update() {
  // Both tests run every frame and each starts one more routine while it holds; the first
  // routine to end decides the moment of success.
  totalkilled = headshoots + bodyshoots;
  if (totalkilled >= totalanimals) {
    GUI_Controller::timerstop = true;
    StartWait();
  }
  // Reaching or passing the total counts: two kills in one frame may jump past it.
  if (killedanimals >= totalanimals) {
    GUI_Controller::timerstop = true;
    StartWait();
  }
}

void VuvureCounter::StartWait() {
  // Waits started at one moment of the game clock end in the same frame and do the same, so
  // one is enough: while the hunt is paused the clock stands still, and a wait each frame
  // would pile up for as long as the pause lasts.
  const double now = rt::Time::time();
  if (now == waitStartedAt_) return;
  waitStartedAt_ = now;
  StartRoutine(waitcomplete());
}

rt::Routine VuvureCounter::waitcomplete() {
  co_await rt::WaitForSeconds(2.0f);
  GUI_Controller::missionsuccess = true;
  GUI_Controller::missionfailed = false;
}
