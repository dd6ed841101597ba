// What the ground shows: the active terrain's grid (held by the terrain, not copied), where it
// lies and its extent. The terrain registers a LookSource<GroundLook> for its engine while it
// is switched on; the renderer reads the last one.
#pragma once
#include "platform/core/math.h"
#include "platform/look/ground_grid.h"
#include "platform/look/look_source.h"

namespace rt {

struct GroundLook {
  const GroundGrid* grid = nullptr;  // nullptr: no ground
  Vector3 origin;                    // the grid's corner (grid point 0, 0 at height 0)
  Vector3 size;                      // x extent, maximum height, z extent, metres

  explicit operator bool() const { return grid != nullptr; }
  float SampleHeight(const Vector3& worldPos) const { return grid->SampleHeight(worldPos, origin); }
  Vector3 SampleNormal(const Vector3& worldPos) const { return grid->SampleNormal(worldPos, origin); }
  Vector3 GridPoint(int x, int z) const { return grid->GridPoint(x, z, origin); }

  // The ground `engine` shows now (none when nothing describes one).
  static GroundLook Of(const Engine* engine) {
    GroundLook look;
    if (const auto* source = LookSource<GroundLook>::Of(engine)) source->Describe(look);
    return look;
  }
};

}  // namespace rt
