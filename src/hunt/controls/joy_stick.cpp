// An on-screen stick.
#include "hunt/controls/joy_stick.h"

#include "platform/ui/canvas.h"

// Turns a press or drag into a direction by taking the pointer into the pad's local space and
// scaling it by the pad's size. The direction holds its value between events until a release
// clears it, and the knob only mirrors it.
void JoyStick::Reflect(rt::ClassBuilder<JoyStick>& c) {
  c.State("jsContainer", &JoyStick::jsContainer);
  c.State("joystick", &JoyStick::joystick);
  c.State("InputDirection", &JoyStick::InputDirection);
}
DINO_COMPONENT(JoyStick)

void JoyStick::Start() {
  jsContainer = GetComponent<rt::Image>();
  const auto& kids = gameObject().children();
  // With no child there is no knob, and the direction still works.
  joystick = kids.empty() ? nullptr : kids.front()->GetComponent<rt::Image>();
}

rt::RectTransform* JoyStick::KnobRect() const {
  return joystick ? joystick->gameObject().GetComponent<rt::RectTransform>() : nullptr;
}

void JoyStick::OnPointerDown(const rt::PointerEventData& e) { OnDrag(e); }

void JoyStick::OnDrag(const rt::PointerEventData& e) {
  auto* pad = jsContainer ? jsContainer->gameObject().GetComponent<rt::RectTransform>() : nullptr;
  rt::Vector2 local;
  if (!pad || !pad->ScreenToLocal(e.position, &local)) return;
  rt::Rect r = pad->rect();
  // Guards the divisions below; the previous direction stays.
  if (r.width <= 0 || r.height <= 0) return;
  rt::Vector2 p{local.x / r.width, local.y / r.height};
  // On a pad 200 wide, a local x of 50 gives 0.25, doubled to 0.5; the knob then sits at 0.5 * 200
  // / 3, about 33.
  InputDirection = {2 * p.x, 2 * p.y, 0};
  if (InputDirection.magnitude() > 1) InputDirection = InputDirection.normalized();
  if (auto* knob = KnobRect())
    knob->anchoredPosition = {InputDirection.x * r.width / 3, InputDirection.y * r.height / 3};
}

void JoyStick::OnPointerUp(const rt::PointerEventData&) {
  InputDirection = {};
  if (auto* knob = KnobRect()) knob->anchoredPosition = {};
}
