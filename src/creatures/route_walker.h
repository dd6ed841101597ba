// The route walker: what every creature on the four-waypoint route has the same, its route
// fields and the four timed steps (Waitone … Waitfour) that move it on. The creatures the
// scenes name are thin classes over it, each with its own frame and reflection table.
#pragma once

#include "creatures/route.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"

namespace creatures {

// The route's step counter and the four routines that set it: each waits its time of game
// clock, then sets `number` to its step, whatever it holds by then.
class RouteSteps : public rt::Behaviour {
 public:
  rt::Routine Waitone(float waitTime);
  rt::Routine Waittwo(float waitTime);
  rt::Routine Waitthree(float waitTime);
  rt::Routine Waitfour(float waitTime);

 protected:
  // The four steps as handlers of the class `C` (the scenes and scripts start them by name).
  template <class C>
  static void ReflectSteps(rt::ClassBuilder<C>& c) {
    c.Handler("Waitone", &RouteSteps::Waitone);
    c.Handler("Waittwo", &RouteSteps::Waittwo);
    c.Handler("Waitthree", &RouteSteps::Waitthree);
    c.Handler("Waitfour", &RouteSteps::Waitfour);
  }

  explicit RouteSteps(float firstNumber = 0) : number(firstNumber) {}

  float number;  // route step 1..4 (0: first leg, or the pause after it)
};

// A creature that walks the usual route (starttarget, then the loop target2, target3,
// target4, starttarget) and dies: the fields the shared route and death read. Each creature
// keeps these fields' order in its own reflection table, as the creature was designed.
class RouteWalker : public RouteSteps {
 public:
  // The shared route and walker read and step the route fields, protected ones included.
  template <class C>
  friend void WalkOwnRoute(C&, rt::ClipPlayer*, const RoutePlan&);

  float moveSpeed = 3;  // walking speed on the route, units per second
 protected:
  float rotationSpeed = 3;  // turn blend per second
 public:
  rt::Transform* starttarget = nullptr;  // the route starts and closes here
  rt::Transform* target2 = nullptr;
  rt::Transform* target3 = nullptr;
  rt::Transform* target4 = nullptr;
  rt::Transform* myTransform = nullptr;  // the creature: moved and animated
  rt::Transform* player = nullptr;
  rt::SoundClip* deathsound = nullptr;

 protected:
  float distance = 0;    // to the current target, measured before the step
  bool starttar = true;  // the first leg is still to walk
  bool death = false;
  bool animstate = true;                      // the death branch may still run
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
};

}  // namespace creatures
