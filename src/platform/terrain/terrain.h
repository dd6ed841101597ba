// The terrain: a height grid described by the scene (given heights, or a seeded recipe) that
// is at once the ground's collider (ray casts strike it), the source of height sampling, and
// the data the renderer builds its mesh from. docs/physics.md lists the scene fields.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/look/ground_look.h"
#include "platform/physics/collider.h"

namespace rt {

// The grid cell under a walker when it last sampled the ground, with the cell's four corner
// heights. A creature steps centimetres a frame over cells of metres, so sampling through its
// own TerrainCell reads the grid only when it crosses into another cell (or the grid is
// regrown): a herd spread over a valley then leaves the grid out of the cache.
struct TerrainCell {
  std::uint64_t grid = 0;  // the version() of the grid the corners were read from; 0: none
  int i = -1, j = -1;      // the cell: grid points (i, j) to (i + 1, j + 1)
  float h00 = 0, h10 = 0, h01 = 0, h11 = 0;
};

class Terrain : public Collider {
 public:
  // Scene fields (read when the terrain is created, and again by Rebuild()).
  Vector3 size{100, 30, 100};  // x extent, maximum height, z extent, metres
  int resolution = 65;         // grid points per side (2 to 4097)
  std::vector<float> heights;  // resolution² heights in metres, row-major; empty: the recipe
  // A side file of resolution² 16-bit heights (0 to size.y), over `heights` and the recipe:
  // a 16-bit grayscale ".png", or raw little-endian samples. Scenes name it from their folder.
  std::string heightMap;
  int seed = 0;
  float baseHeight = 0;
  std::vector<Vector2> octaves;            // (frequency per metre, amplitude in metres)
  std::vector<std::vector<float>> ridges;  // [x0, z0, x1, z1, width, height]
  std::vector<std::vector<float>> flats;   // [x, z, radius, height] or [..., falloff]
  std::vector<std::vector<float>> waves;   // [amplitude, kx, kz, phase]

  static void Reflect(ClassBuilder<Terrain>& c);

  // The terrain of the current world that was switched on last, or nullptr.
  static Terrain* activeTerrain() {
    if (!enabled_.empty() && &enabled_.back()->gameObject().world() == World::CurrentOrNull()) return enabled_.back();
    return LastEnabledOf(World::CurrentOrNull());
  }

  // The ground's world height under `worldPos` (its y is ignored): linear across the same
  // triangles the collider uses, so a ray straight down meets the ground at this height.
  // Outside the terrain, the height at the nearest edge; any float is safe (NaN reads as the
  // grid's first row or column).
  float SampleHeight(const Vector3& worldPos) const;
  // The same height, through the walker's remembered cell (updated when it has changed).
  float SampleHeight(const Vector3& worldPos, TerrainCell& cell) const;
  // The ground's upward unit normal under `worldPos`.
  Vector3 SampleNormal(Vector3 worldPos) const;

  // Regrows the grid from the fields (after changing them by code); the collider follows.
  void Rebuild();

  // The grid, read-only: gridResolution() points per side, row-major (index
  // z * gridResolution() + x), heights in metres above the terrain's origin.
  const std::vector<float>& heightGrid() const { return ground_.heights; }
  int gridResolution() const { return ground_.res; }
  float cellSizeX() const { return ground_.cellX; }
  float cellSizeZ() const { return ground_.cellZ; }
  float GridHeight(int x, int z) const { return ground_.GridHeight(x, z); }  // clamped to the grid
  // The world position of grid point (x, z).
  Vector3 GridPoint(int x, int z) const { return ground_.GridPoint(x, z, Origin()); }
  // Changes each time the grid is regrown, so a mesh built from it knows to follow; never
  // the same for two grids, even of two terrains.
  std::uint64_t version() const { return ground_.version; }
  // What the renderer draws of it: its grid (not a copy), where it lies and its extent.
  GroundLook ground() const { return {&ground_, Origin(), size}; }
  operator GroundLook() const { return ground(); }  // a terrain reads as the ground it is

  Terrain();  // out of line, as the ground source is known only there
  ~Terrain() override;
  ColliderShape Shape() const override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static Terrain* LastEnabledOf(const World* world);
  void Grow();
  Vector3 Origin() const { return transform().position(); }
  void ReadCell(const GroundGrid::CellPoint& c, TerrainCell& cell) const;
  GroundGrid ground_;
  class GroundSource;
  std::unique_ptr<GroundSource> source_;  // while switched on: what the renderer reads
  inline static std::uint64_t versions_ = 0;
  inline static std::vector<Terrain*> enabled_;  // switched on, in the order they were
};

inline float Terrain::SampleHeight(const Vector3& worldPos, TerrainCell& cell) const {
  const Vector3 origin = Origin();
  // Still over the cell it read last, of this grid (a walker's usual frame): the clamps and
  // the cell lookup of the general way give this same cell and position within it.
  const Vector2 g = ground_.GridCoords(worldPos, origin);
  const float tx = g.x - static_cast<float>(cell.i), tz = g.y - static_cast<float>(cell.j);
  if (cell.grid == ground_.version && tx >= 0 && tx < 1 && tz >= 0 && tz < 1) [[likely]]
    return origin.y + GroundGrid::CellHeight(cell.h00, cell.h10, cell.h01, cell.h11, tx, tz);
  if (ground_.res < 2) return origin.y;
  const GroundGrid::CellPoint c = ground_.CellUnder(worldPos, origin);
  ReadCell(c, cell);
  return origin.y + GroundGrid::CellHeight(cell.h00, cell.h10, cell.h01, cell.h11, c.tx, c.tz);
}

}  // namespace rt
