// The walking wolf: the walker with its plan, 2.2 above the ground; it does not hear the shot.
#include "creatures/wolf_controller_new.h"

namespace {
constexpr float kHeightAboveGround = 2.2f;
const creatures::WalkerPlan kPlan{
    {"walk", "idle", 3.0f, {{"idle", 2.8f}, {"idle", 3.0f}, {"idle", 2.8f}, {"idle", 2.0f}}, 3.0f}, kHeightAboveGround};
}  // namespace

void Wolf_Controller_New::Reflect(rt::ClassBuilder<Wolf_Controller_New>& c) { ReflectWalker(c, true); }
DINO_COMPONENT(Wolf_Controller_New)

void Wolf_Controller_New::Awake() {
  death = false;
  animstate = true;
  // Needs myTransform to be set already, as it is dereferenced without a test.
  transformname = myTransform->gameObject().name();
}

void Wolf_Controller_New::Update() { creatures::WalkerFrame(*this, kPlan); }
