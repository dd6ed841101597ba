// The ground's look: its fields as scene files name them.
#include "platform/look/terrain_look.h"

namespace rt {

void TerrainLook::Reflect(ClassBuilder<TerrainLook>& c) {
  c.Field("rockColor", &TerrainLook::rockColor);
  c.Field("snowColor", &TerrainLook::snowColor);
  c.Field("rockSlope", &TerrainLook::rockSlope);
  c.Field("snowLine", &TerrainLook::snowLine);
  c.Field("snowCover", &TerrainLook::snowCover);
}
DINO_COMPONENT(TerrainLook)

}  // namespace rt
