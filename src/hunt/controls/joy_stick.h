// An on-screen stick: a pad image and its knob; a press or drag on the pad gives a direction
// of at most length 1, and the knob follows it.
#pragma once
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class JoyStick : public rt::Behaviour, public rt::PointerHandler {
 public:
  rt::Image* jsContainer = nullptr;  // the pad, fetched from its own object
  rt::Image* joystick = nullptr;     // the knob, fetched from its first child
  rt::Vector3 InputDirection{};

  void Start() override;
  void OnPointerDown(const rt::PointerEventData& e) override;
  void OnDrag(const rt::PointerEventData& e) override;
  void OnPointerUp(const rt::PointerEventData& e) override;

  static void Reflect(rt::ClassBuilder<JoyStick>& c);

 private:
  rt::RectTransform* KnobRect() const;
};
