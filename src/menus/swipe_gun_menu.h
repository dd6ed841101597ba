// SwipeGunMenu: a horizontally swiped strip of rifle cards that snaps to the nearest card and
// enlarges it. The cards are the children of the component's object, in child order.
#pragma once
#include <vector>

#include "platform/core/runtime.h"

class SwipeGunMenu : public rt::Behaviour {
 public:
  rt::Object* scrollbar = nullptr;  // scene: carries the strip's horizontal scroll bar (0 … 1)
  float scroll_pos = 0;             // the bar's value while the finger is down
  std::vector<float> pos;           // each card's snap position, made anew every frame

  static void Reflect(rt::ClassBuilder<SwipeGunMenu>& c);

  void Update() override;
};
