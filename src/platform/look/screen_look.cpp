// The screen's widgets as drawn: turning a point with its widget.
#include "platform/look/screen_look.h"

#include <cmath>

namespace rt {

Vector2 WidgetLook::Turn(Vector2 fromCentre) const {
  const Vector2 m = rect.center();
  if (angle == 0) return m + fromCentre;
  const float c = std::cos(angle), s = std::sin(angle);
  return {m.x + c * fromCentre.x - s * fromCentre.y, m.y + s * fromCentre.x + c * fromCentre.y};
}

}  // namespace rt
