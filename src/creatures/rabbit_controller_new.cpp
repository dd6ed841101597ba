// The route rabbit: the walker with its plan, running and swinging at the waypoints.
#include "creatures/rabbit_controller_new.h"

namespace {
const creatures::WalkerPlan kPlan{
    {"run", "idle", 2.0f, {{"swing2", 2.0f}, {"idle", 2.0f}, {"swing2", 2.8f}, {"idle", 2.0f}}, 3.0f}};
}  // namespace

void Rabbit_ControllerNew::Reflect(rt::ClassBuilder<Rabbit_ControllerNew>& c) { ReflectWalker(c, true); }
DINO_COMPONENT(Rabbit_ControllerNew)

void Rabbit_ControllerNew::Awake() {
  death = false;
  animstate = true;
  // Read once through myTransform, which must be set by then; the name is that of the body's
  // object, which need not be the object holding this component.
  transformname = myTransform->gameObject().name();  // the scene's myTransform stays
}

void Rabbit_ControllerNew::Update() { creatures::WalkerFrame(*this, kPlan); }
