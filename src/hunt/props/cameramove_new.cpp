// A menu showcase camera.
#include "hunt/props/cameramove_new.h"

#include "platform/input/input.h"

namespace {
// The pointer's horizontal movement in mouse-axis units: a tenth of a pixel, as the
// "Mouse X" axis counts it, so touch and mouse turn alike.
constexpr float kAxisPerPixel = 0.1f;
}  // namespace

void Cameramove_New::Reflect(rt::ClassBuilder<Cameramove_New>& c) {
  c.Field("x", &Cameramove_New::x);
  c.Field("AutoRotate", &Cameramove_New::AutoRotate);
  c.Field("xSpeed", &Cameramove_New::xSpeed, rt::ranges::kSpeed);
}
DINO_COMPONENT(Cameramove_New)

void Cameramove_New::Update() {
  AutoRotate = !rt::Input::pointerHeld();
  if (AutoRotate) return;
  x += rt::Input::pointerDelta().x * kAxisPerPixel * xSpeed * 0.02f;
  transform().SetRotation(rt::Quaternion::Euler(0, x, 0));
}
