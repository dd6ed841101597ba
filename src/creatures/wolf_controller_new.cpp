// The walking wolf: the walker with its plan, 2.2 above the ground; it does not hear the shot.
#include "creatures/wolf_controller_new.h"

#include "creatures/walker.h"

namespace {
// Supplies only data and set-up for a wolf whose whole frame is run by creatures::WalkerFrame.
// Awake prepares the death flags and the name, then Update passes the object and kPlan to the
// shared walker, which works directly on the fields. A change of behaviour therefore belongs in
// the walker or the plan, not in Update.
constexpr float kHeightAboveGround = 2.2f;
// The inner braces are the route and the last value is the height. The route repeats the values of
// kRoute in wolf_controller.cpp as a separate copy, so an edit to one does not reach the other.
const creatures::WalkerPlan kPlan{{
    "walk", "idle", 3.0f, {{"idle", 2.8f}, {"idle", 3.0f}, {"idle", 2.8f}, {"idle", 2.0f}}, 3.0f}, kHeightAboveGround};
}  // namespace

// clips_ and ground_ are left out of the registration.
void Wolf_Controller_New::Reflect(rt::ClassBuilder<Wolf_Controller_New>& c) {
  c.Field("moveSpeed", &Wolf_Controller_New::moveSpeed, rt::ranges::kSpeed);
  c.State("rotationSpeed", &Wolf_Controller_New::rotationSpeed);
  c.Required("starttarget", &Wolf_Controller_New::starttarget);
  c.Required("target2", &Wolf_Controller_New::target2);
  c.Required("target3", &Wolf_Controller_New::target3);
  c.Required("target4", &Wolf_Controller_New::target4);
  c.Required("myTransform", &Wolf_Controller_New::myTransform);
  c.Field("player", &Wolf_Controller_New::player);
  c.State("distance", &Wolf_Controller_New::distance);
  c.State("starttar", &Wolf_Controller_New::starttar);
  c.State("number", &Wolf_Controller_New::number);
  c.State("transformname", &Wolf_Controller_New::transformname);
  c.State("death", &Wolf_Controller_New::death);
  c.State("animstate", &Wolf_Controller_New::animstate);
  c.Field("deathsound", &Wolf_Controller_New::deathsound);
  c.Handler("Waitone", &Wolf_Controller_New::Waitone);
  c.Handler("Waittwo", &Wolf_Controller_New::Waittwo);
  c.Handler("Waitthree", &Wolf_Controller_New::Waitthree);
  c.Handler("Waitfour", &Wolf_Controller_New::Waitfour);
}
DINO_COMPONENT(Wolf_Controller_New)

void Wolf_Controller_New::Awake() {
  death = false;
  animstate = true;
  // Needs myTransform to be set already, as it is dereferenced without a test.
  transformname = myTransform->gameObject().name();
}

void Wolf_Controller_New::Update() { creatures::WalkerFrame(*this, kPlan); }

// Each of the four waits passes number with its own fixed step, 1 to 4; only the delay comes from
// the caller.
rt::Routine Wolf_Controller_New::Waitone(float waitTime) { return creatures::SetStepAfter(number, 1, waitTime); }

rt::Routine Wolf_Controller_New::Waittwo(float waitTime) { return creatures::SetStepAfter(number, 2, waitTime); }

rt::Routine Wolf_Controller_New::Waitthree(float waitTime) { return creatures::SetStepAfter(number, 3, waitTime); }

rt::Routine Wolf_Controller_New::Waitfour(float waitTime) { return creatures::SetStepAfter(number, 4, waitTime); }
