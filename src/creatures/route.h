// The four-waypoint route that most creatures walk: a first leg to the start waypoint, then
// the loop target2, target3, target4, starttarget, with a pause at each waypoint.
#pragma once
#include <string>

#include "creatures/leg.h"

namespace creatures {

// How a controller walks its route: its moving clip and, per waypoint, the clip played on
// arrival and the wait before the next step.
struct RoutePlan {
  rt::ClipName moveClip = "walk";
  rt::ClipName firstArrivalClip = "swing";  // at starttarget, after the first leg
  float firstWait = 3.0f;                   // then `number` becomes 1
  struct Step {
    rt::ClipName arrivalClip;
    float wait;
  };
  Step steps[4] = {{"idle", 2.8f}, {"idle", 3.0f}, {"swing", 2.8f}, {"idle", 2.0f}};  // number 1..4
  float threshold = 3.0f;
};

// Makes the controller's own routine that sets `number` to `step` (1 … 4) after `waitTime`
// seconds: its Waitone, Waittwo, Waitthree or Waitfour.
using StepRoutine = rt::Routine (*)(rt::Component& controller, int step, float waitTime);

// The controller's route fields, by reference (each controller keeps its own, as declared).
struct RouteState {
  rt::Component& controller;  // starts the route's timed routines
  StepRoutine waitThenStep;   // which routines those are
  rt::Transform& body;
  rt::Transform* const (&targets)[4];  // starttarget, target2, target3, target4
  float moveSpeed;
  float rotationSpeed;
  float& distance;
  bool* starttar;  // null for a route without a first leg
  float& number;
  rt::ClipPlayer* clips;
};

// One frame of the route. A leg arrives at `plan.threshold` or closer. While the creature
// waits at a waypoint, every frame within reach replays the arrival clip and starts one more
// routine, as the route steps run on `number` until a routine changes it. The routine that
// sets `number` to step k after the waypoint's wait is the controller's own Waitone …
// Waitfour (k = 1 … 4), made through `s.waitThenStep`.
void WalkRoute(const RouteState& s, const RoutePlan& plan);

// The StepRoutine of a controller class: calls its Waitone … Waitfour by `step`.
template <class Controller>
rt::Routine OwnStepRoutine(rt::Component& controller, int step, float waitTime) {
  Controller& c = static_cast<Controller&>(controller);
  switch (step) {
    case 1: return c.Waitone(waitTime);
    case 2: return c.Waittwo(waitTime);
    case 3: return c.Waitthree(waitTime);
    default: return c.Waitfour(waitTime);
  }
}

// The body of a controller's Waitone … Waitfour: waits `waitTime` seconds of game time, then
// sets the controller's `number` to `step`, whatever it holds by then.
rt::Routine SetStepAfter(float& number, float step, float waitTime);

// The route step 1 to 4 that `number` holds exactly, or 0 when it holds none of them (the
// route compares the float step counter for equality).
inline int RouteStep(float number) {
  if (!(number >= 1 && number <= 4)) return 0;
  const int step = static_cast<int>(number);
  return static_cast<float>(step) == number ? step : 0;
}

// The waypoint that the route walks towards (or waits at) in this frame's step: the first
// waypoint on the first leg, else the one of the step that `number` holds, or null when it
// holds none of 1 to 4.
inline rt::Transform* RouteWaypoint(const RouteState& s) {
  if (s.starttar && *s.starttar) return s.targets[0];
  const int step = RouteStep(s.number);
  return step ? s.targets[step % 4] : nullptr;
}

// One frame of the route of a controller with the usual route fields (starttarget, target2,
// target3, target4, myTransform, moveSpeed, rotationSpeed, distance, starttar, number) and
// its public Waitone … Waitfour routines (see WalkRoute). The waypoint of the next frame is
// hinted to the frame loop.
template <class Controller>
void WalkOwnRoute(Controller& c, rt::ClipPlayer* clips, const RoutePlan& plan) {
  rt::Transform* const targets[4] = {c.starttarget, c.target2, c.target3, c.target4};
  const RouteState route{c,
                         &OwnStepRoutine<Controller>,
                         *c.myTransform,
                         targets,
                         c.moveSpeed,
                         c.rotationSpeed,
                         c.distance,
                         &c.starttar,
                         c.number,
                         clips};
  WalkRoute(route, plan);
  c.HintNextFrame(RouteWaypoint(route));
}

}  // namespace creatures
