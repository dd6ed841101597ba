// The walking boar: the walker with its plan, grazing and biting at the waypoints.
#include "creatures/boar_controller_walk.h"

#include "creatures/walker.h"

namespace {
// Supplies a walking boar's plan and fields to the shared walker, which does the work of each
// frame. Awake readies the identity and death flags, Update passes the whole object to
// WalkerFrame, and the Wait routines move number on to the next route step. WalkerFrame and
// WalkOwnRoute are templates that use the fields by name, so renaming one here breaks them.
const creatures::WalkerPlan kPlan{{
    "walk", "bite", 3.0f, {{"idle", 2.8f}, {"idle", 3.0f}, {"bite", 2.8f}, {"idle", 2.0f}}, 3.0f}};
}  // namespace

// The waypoints are required, but myTransform is a plain field because Awake fills it in.
void BoarController_Walk::Reflect(rt::ClassBuilder<BoarController_Walk>& c) {
  c.Field("moveSpeed", &BoarController_Walk::moveSpeed, rt::ranges::kSpeed);
  c.State("rotationSpeed", &BoarController_Walk::rotationSpeed);
  c.Required("starttarget", &BoarController_Walk::starttarget);
  c.Required("target2", &BoarController_Walk::target2);
  c.Required("target3", &BoarController_Walk::target3);
  c.Required("target4", &BoarController_Walk::target4);
  c.Field("myTransform", &BoarController_Walk::myTransform);
  c.Field("player", &BoarController_Walk::player);
  c.State("distance", &BoarController_Walk::distance);
  c.State("starttar", &BoarController_Walk::starttar);
  c.State("number", &BoarController_Walk::number);
  c.State("transformname", &BoarController_Walk::transformname);
  c.State("death", &BoarController_Walk::death);
  c.State("animstate", &BoarController_Walk::animstate);
  c.Field("deathsound", &BoarController_Walk::deathsound);
  c.Handler("Waitone", &BoarController_Walk::Waitone);
  c.Handler("Waittwo", &BoarController_Walk::Waittwo);
  c.Handler("Waitthree", &BoarController_Walk::Waitthree);
  c.Handler("Waitfour", &BoarController_Walk::Waitfour);
}
DINO_COMPONENT(BoarController_Walk)

void BoarController_Walk::Awake() {
  death = false;
  animstate = true;
  myTransform = &transform();  // whatever the scene gave
  // Read once, so renaming the object later would leave the boar matching its old name.
  transformname = gameObject().name();
}

// kPlan is constant and shared by all walking boars; what differs between them lives in the
// fields.
void BoarController_Walk::Update() { creatures::WalkerFrame(*this, kPlan); }

// The step is fixed by the routine and only the delay comes from the caller: Waitone(2.8) asks for
// step 1 after 2.8 seconds.
rt::Routine BoarController_Walk::Waitone(float waitTime) { return creatures::SetStepAfter(number, 1, waitTime); }

rt::Routine BoarController_Walk::Waittwo(float waitTime) { return creatures::SetStepAfter(number, 2, waitTime); }

rt::Routine BoarController_Walk::Waitthree(float waitTime) { return creatures::SetStepAfter(number, 3, waitTime); }

rt::Routine BoarController_Walk::Waitfour(float waitTime) { return creatures::SetStepAfter(number, 4, waitTime); }
