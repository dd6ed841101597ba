// The water surface's fields as scene files name them.
#include "platform/look/water_plane.h"

namespace rt {

void WaterPlane::Reflect(ClassBuilder<WaterPlane>& c) {
  c.Field("height", &WaterPlane::height);
  c.Field("area", &WaterPlane::area);
  c.Field("color", &WaterPlane::color);
  c.Field("waveHeight", &WaterPlane::waveHeight);
}
DINO_COMPONENT(WaterPlane)

}  // namespace rt
