// A touch field.
#include "hunt/controls/fixed_touch_field.h"

#include "platform/input/input.h"

void FixedTouchField::Reflect(rt::ClassBuilder<FixedTouchField>& c) {
  c.State("TouchDist", &FixedTouchField::TouchDist);
  c.State("PointerOld", &FixedTouchField::PointerOld);
  c.State("PointerId", &FixedTouchField::PointerId);
  c.State("Pressed", &FixedTouchField::Pressed);
}
DINO_COMPONENT(FixedTouchField)

void FixedTouchField::OnPointerDown(const rt::PointerEventData& e) {
  Pressed = true;
  PointerId = e.pointerId;
  PointerOld = e.position;
}

void FixedTouchField::OnPointerUp(const rt::PointerEventData&) { Pressed = false; }

void FixedTouchField::Update() {
  if (!Pressed) {
    TouchDist = {};
    return;
  }
  // The pointer id is read as an index into this frame's touches; the mouse (id -1) and an
  // index past the touches fall back to the pointer's position.
  rt::Vector2 now = PointerId >= 0 && PointerId < rt::Input::touchCount() ? rt::Input::GetTouch(PointerId).position
                                                                          : rt::Input::pointerPosition();
  TouchDist = now - PointerOld;
  PointerOld = now;
}
