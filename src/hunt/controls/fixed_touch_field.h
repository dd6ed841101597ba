// A touch field: while pressed, how far its pointer moved since the last frame (a look input).
#pragma once
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class FixedTouchField : public rt::Behaviour, public rt::PointerHandler {
 public:
  rt::Vector2 TouchDist{};
  rt::Vector2 PointerOld{};
  int PointerId = 0;
  bool Pressed = false;

  void Update() override;
  void OnPointerDown(const rt::PointerEventData& e) override;
  void OnPointerUp(const rt::PointerEventData& e) override;

  static void Reflect(rt::ClassBuilder<FixedTouchField>& c);
};
