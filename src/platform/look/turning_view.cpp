// The turning view: one fixed turn a frame.
#include "platform/look/turning_view.h"

namespace rt {

void TurningView::Reflect(ClassBuilder<TurningView>& c) { c.Field("turnPerFrame", &TurningView::turnPerFrame); }

void TurningView::Update() {
  Transform& t = transform();
  t.SetRotation(Quaternion::AngleAxis(turnPerFrame * mathf::kRad2Deg, Vector3::up()) * t.rotation());
}
DINO_COMPONENT(TurningView)

}  // namespace rt
