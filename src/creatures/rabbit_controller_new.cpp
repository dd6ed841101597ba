// The route rabbit: the walker with its plan, running and swinging at the waypoints.
#include "creatures/rabbit_controller_new.h"

#include "creatures/walker.h"

namespace {
// Supplies the clips, waits and threshold for a rabbit on a four-waypoint route and leaves the
// frame's work to WalkerFrame. The wait routines close the loop by writing `number`, the route
// step, once a pause ends. Step n uses the nth pair: step 3 heads for target4, plays "swing2" and
// pauses 2.8 s.
const creatures::WalkerPlan kPlan{{
    "run", "idle", 2.0f, {{"swing2", 2.0f}, {"idle", 2.0f}, {"swing2", 2.8f}, {"idle", 2.0f}}, 3.0f}};
}  // namespace

void Rabbit_ControllerNew::Reflect(rt::ClassBuilder<Rabbit_ControllerNew>& c) {
  c.Field("moveSpeed", &Rabbit_ControllerNew::moveSpeed, rt::ranges::kSpeed);
  c.State("rotationSpeed", &Rabbit_ControllerNew::rotationSpeed);
  c.Required("starttarget", &Rabbit_ControllerNew::starttarget);
  c.Required("target2", &Rabbit_ControllerNew::target2);
  c.Required("target3", &Rabbit_ControllerNew::target3);
  c.Required("target4", &Rabbit_ControllerNew::target4);
  c.Required("myTransform", &Rabbit_ControllerNew::myTransform);
  c.Field("player", &Rabbit_ControllerNew::player);
  c.State("distance", &Rabbit_ControllerNew::distance);
  c.State("starttar", &Rabbit_ControllerNew::starttar);
  c.State("number", &Rabbit_ControllerNew::number);
  c.State("transformname", &Rabbit_ControllerNew::transformname);
  c.State("death", &Rabbit_ControllerNew::death);
  c.State("animstate", &Rabbit_ControllerNew::animstate);
  c.Field("deathsound", &Rabbit_ControllerNew::deathsound);
  c.Handler("Waitone", &Rabbit_ControllerNew::Waitone);
  c.Handler("Waittwo", &Rabbit_ControllerNew::Waittwo);
  c.Handler("Waitthree", &Rabbit_ControllerNew::Waitthree);
  c.Handler("Waitfour", &Rabbit_ControllerNew::Waitfour);
}
DINO_COMPONENT(Rabbit_ControllerNew)

void Rabbit_ControllerNew::Awake() {
  death = false;
  animstate = true;
  // Read once through myTransform, which must be set by then; the name is that of the body's
  // object, which need not be the object holding this component.
  transformname = myTransform->gameObject().name();  // the scene's myTransform stays
}

void Rabbit_ControllerNew::Update() { creatures::WalkerFrame(*this, kPlan); }

// The routine holds `number` by reference across the wait, so this controller must outlive it.
rt::Routine Rabbit_ControllerNew::Waitone(float waitTime) { return creatures::SetStepAfter(number, 1, waitTime); }

rt::Routine Rabbit_ControllerNew::Waittwo(float waitTime) { return creatures::SetStepAfter(number, 2, waitTime); }

rt::Routine Rabbit_ControllerNew::Waitthree(float waitTime) { return creatures::SetStepAfter(number, 3, waitTime); }

// Step 4 leads back to starttarget, and arriving there leads to step 1 again.
rt::Routine Rabbit_ControllerNew::Waitfour(float waitTime) { return creatures::SetStepAfter(number, 4, waitTime); }
