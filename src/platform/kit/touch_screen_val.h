// The kit's touch area: a screen rectangle that follows the one finger (or the held mouse)
// that went down inside it, and reports how that finger drags.
#pragma once
#include <cstdint>

#include "platform/core/math.h"
#include "platform/ui/canvas.h"

class TouchScreenVal {
 public:
  TouchScreenVal() = default;
  explicit TouchScreenVal(rt::Rect area) : area_(area) {}

  // The movement this frame of the pointer that went down in the area (x right, y up), or
  // zero. `relative` scales it to a 720-pixel-high screen, so a drag over the same share of
  // the screen turns the view as far on every device.
  rt::Vector2 OnDragDirection(bool relative);
  // Where that pointer is now, seen from where it went down (a virtual stick), or zero.
  rt::Vector2 OnTouchDirection(bool relative);

  const rt::Rect& area() const { return area_; }
  bool tracking() const { return tracked_; }

 private:
  void Poll();
  rt::Vector2 Scale(rt::Vector2 v, bool relative) const;
  rt::Rect area_;
  std::uint64_t polledFrame_ = ~0ull;
  bool tracked_ = false;
  int pointer_ = 0;
  rt::Vector2 start_{}, now_{}, delta_{};
};
