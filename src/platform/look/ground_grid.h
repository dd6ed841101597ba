// The ground as a height grid: its heights, cell sizes and version, and the one way of
// sampling it (heights and normals on the collider's own triangles). The terrain owns one and
// samples through it; the renderer reads the same grid through the ground's description.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace rt {

struct GroundGrid {
  std::vector<float> heights;  // res² heights in metres above the origin, row-major (z * res + x)
  int res = 0;                 // grid points per side; below 2: no grid (flat at the origin)
  float cellX = 1, cellZ = 1, invCellX = 1, invCellZ = 1;
  float minHeight = 0, maxHeight = 0;
  // Changes each time the grid is regrown; never the same for two grids.
  std::uint64_t version = 0;

  // The cell under a world position (clamped to the grid) and the position within it (0..1).
  // Any float is safe: huge and infinite coordinates clamp to the nearest edge, NaN to the
  // grid's first row or column.
  struct CellPoint {
    int i, j;
    float tx, tz;
  };
  // x clamped to 0..hi, NaN giving 0: max(0, NaN) keeps its first operand, so no value can
  // leave the grid through the int conversion.
  static float ClampToGrid(float x, float hi) { return std::min(std::max(0.0f, x), hi); }
  // A world position in grid units from the grid's origin (unclamped).
  Vector2 GridCoords(const Vector3& worldPos, const Vector3& origin) const {
    return {(worldPos.x - origin.x) * invCellX, (worldPos.z - origin.z) * invCellZ};
  }
  CellPoint CellUnder(const Vector3& worldPos, const Vector3& origin) const {
    const float last = static_cast<float>(res - 1);
    const Vector2 g = GridCoords(worldPos, origin);
    const float fx = ClampToGrid(g.x, last);
    const float fz = ClampToGrid(g.y, last);
    const int i = std::min(static_cast<int>(fx), res - 2);
    const int j = std::min(static_cast<int>(fz), res - 2);
    return {i, j, fx - static_cast<float>(i), fz - static_cast<float>(j)};
  }
  // Each cell is two triangles split along the diagonal from (x+1, z) to (x, z+1), as the
  // collision shape splits it. Both triangles' heights are worked out and one is picked
  // without a branch (which triangle each walker of a herd stands on is a coin toss to the
  // branch predictor).
  static float CellHeight(float h00, float h10, float h01, float h11, float tx, float tz) {
    const float lower = h00 + (h10 - h00) * tx + (h01 - h00) * tz;
    const float upper = h11 + (h01 - h11) * (1 - tx) + (h10 - h11) * (1 - tz);
    return mathf::Select(tx + tz <= 1, lower, upper);
  }
  // The first of a cell's four corners; the others at +1, +res and +res + 1.
  const float* CellCorners(const CellPoint& c) const {
    return heights.data() + static_cast<std::size_t>(c.j) * res + c.i;
  }

  // The world height under `worldPos` (its y ignored) for a grid whose origin is `origin`;
  // outside the grid, the height at the nearest edge.
  float SampleHeight(const Vector3& worldPos, const Vector3& origin) const {
    if (res < 2) return origin.y;
    const CellPoint c = CellUnder(worldPos, origin);
    const float* row = CellCorners(c);
    return origin.y + CellHeight(row[0], row[1], row[res], row[res + 1], c.tx, c.tz);
  }
  // The upward unit normal of the triangle under `worldPos`.
  Vector3 SampleNormal(const Vector3& worldPos, const Vector3& origin) const {
    if (res < 2) return Vector3::up();
    const CellPoint c = CellUnder(worldPos, origin);
    const float* row = CellCorners(c);
    const float h00 = row[0], h10 = row[1], h01 = row[res], h11 = row[res + 1];
    float dhdx, dhdz;  // slopes across the triangle under the point
    if (c.tx + c.tz <= 1) {
      dhdx = (h10 - h00) / cellX;
      dhdz = (h01 - h00) / cellZ;
    } else {
      dhdx = (h11 - h01) / cellX;
      dhdz = (h11 - h10) / cellZ;
    }
    return Vector3{-dhdx, 1, -dhdz}.normalized();
  }
  // The height of grid point (x, z) above the origin, clamped to the grid.
  float GridHeight(int x, int z) const {
    if (res < 2) return 0;
    x = std::clamp(x, 0, res - 1);
    z = std::clamp(z, 0, res - 1);
    return heights[static_cast<std::size_t>(z) * res + x];
  }
  // The world position of grid point (x, z), clamped to the grid.
  Vector3 GridPoint(int x, int z, const Vector3& origin) const {
    x = std::clamp(x, 0, std::max(0, res - 1));
    z = std::clamp(z, 0, std::max(0, res - 1));
    return {origin.x + static_cast<float>(x) * cellX, origin.y + GridHeight(x, z),
            origin.z + static_cast<float>(z) * cellZ};
  }
};

}  // namespace rt
