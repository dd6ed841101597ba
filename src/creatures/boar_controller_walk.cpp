// The walking boar: the walker with its plan, grazing and biting at the waypoints.
#include "creatures/boar_controller_walk.h"

namespace {
const creatures::WalkerPlan kPlan{
    {"walk", "bite", 3.0f, {{"idle", 2.8f}, {"idle", 3.0f}, {"bite", 2.8f}, {"idle", 2.0f}}, 3.0f}};
}  // namespace

void BoarController_Walk::Reflect(rt::ClassBuilder<BoarController_Walk>& c) { ReflectWalker(c, false); }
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
