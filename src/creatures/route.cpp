// The four-waypoint route.
#include "creatures/route.h"

namespace creatures {

void WalkRoute(const RouteState& s, const RoutePlan& plan) {
  if (s.starttar && *s.starttar) {
    s.distance =
        Leg(s.body, s.targets[0]->position(), s.moveSpeed, s.rotationSpeed, s.clips, plan.moveClip, plan.threshold);
    if (Arrived(s.distance, plan.threshold)) {
      if (s.clips) s.clips->Play(plan.firstArrivalClip);
      *s.starttar = false;
      s.controller.StartRoutine(s.waitThenStep(s.controller, 1, plan.firstWait));  // Waitone
    }
    return;
  }
  // number 1 -> target2, 2 -> target3, 3 -> target4, 4 -> back to starttarget. A routine
  // changes `number` only after the frame callbacks, so at most one step runs per frame.
  const int step = RouteStep(s.number);
  if (step == 0) return;
  rt::Transform* target = s.targets[step % 4];
  s.distance = Leg(s.body, target->position(), s.moveSpeed, s.rotationSpeed, s.clips, plan.moveClip, plan.threshold);
  if (Arrived(s.distance, plan.threshold)) {
    const RoutePlan::Step& st = plan.steps[step - 1];
    if (s.clips) s.clips->Play(st.arrivalClip);
    s.controller.StartRoutine(s.waitThenStep(s.controller, step % 4 + 1, st.wait));  // Waittwo …
  }
}

rt::Routine SetStepAfter(float& number, float step, float waitTime) {
  co_await rt::WaitForSeconds(waitTime);
  number = step;
}

}  // namespace creatures
