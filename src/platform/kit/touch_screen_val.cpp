// The kit's touch area.
#include "platform/kit/touch_screen_val.h"

#include "platform/core/world.h"
#include "platform/input/input.h"

// Follows one pointer from its press inside the area until it ends or is cancelled. Both direction
// queries call Poll first, then read the movement or the offset it stored.
void TouchScreenVal::Poll() {
  // Both questions may be asked in one frame: the pointer is followed once per frame.
  std::uint64_t frame = rt::World::CurrentOrNull() ? rt::Time::frameCount() : 0;
  if (frame == polledFrame_) return;
  polledFrame_ = frame;
  delta_ = {};
  rt::InputService* input = rt::Input::Service();
  if (!input) {
    tracked_ = false;
    return;
  }
  const std::vector<rt::Contact>& contacts = input->contacts();
  if (tracked_) {
    const rt::Contact* c = nullptr;
    for (const rt::Contact& k : contacts)
      if (k.id == pointer_) c = &k;
    if (!c || c->phase == rt::TouchPhase::Ended || c->phase == rt::TouchPhase::Canceled) {
      tracked_ = false;
    } else {
      delta_ = c->delta;
      now_ = c->position;
      return;
    }
  }
  // Also reached when the followed pointer has just ended, so a new press can take over in the
  // same frame. Its movement stays zero until the next one.
  for (const rt::Contact& k : contacts) {
    if (k.phase != rt::TouchPhase::Began || !area_.Contains(k.position)) continue;
    tracked_ = true;
    pointer_ = k.id;
    start_ = now_ = k.position;
    return;
  }
}

rt::Vector2 TouchScreenVal::Scale(rt::Vector2 v, bool relative) const {
  if (!relative) return v;
  float h = static_cast<float>(rt::Screen::height());
  // On a screen 1440 pixels high a drag of 100 counts as 50; a height of zero leaves the value
  // unscaled.
  return h > 0 ? v * (720.0f / h) : v;
}

rt::Vector2 TouchScreenVal::OnDragDirection(bool relative) {
  Poll();
  return tracked_ ? Scale(delta_, relative) : rt::Vector2{};
}

rt::Vector2 TouchScreenVal::OnTouchDirection(bool relative) {
  Poll();
  return tracked_ ? Scale(now_ - start_, relative) : rt::Vector2{};
}
