// The terrain component: grows its grid from the scene's fields, samples heights on the
// collider's own triangles, and keeps the list of switched-on terrains.
#include "platform/terrain/terrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/terrain/height_file.h"
#include "platform/terrain/terrain_recipe.h"

namespace rt {
namespace {
constexpr int kMaxResolution = 4097;
}  // namespace

void Terrain::Reflect(ClassBuilder<Terrain>& c) {
  c.Base<Collider>();
  c.Field("size", &Terrain::size, ranges::kDistance);
  c.Field("resolution", &Terrain::resolution, Range(2, kMaxResolution));
  c.Field("heights", &Terrain::heights, ranges::kPosition);
  c.SceneFile("heightMap", &Terrain::heightMap);
  c.Field("seed", &Terrain::seed);
  c.Field("baseHeight", &Terrain::baseHeight, ranges::kPosition);
  c.Field("octaves", &Terrain::octaves, Range(-1e3, 1e3));
  c.Field("ridges", &Terrain::ridges, ranges::kPosition);
  c.Field("flats", &Terrain::flats, ranges::kPosition);
  c.Field("waves", &Terrain::waves, ranges::kPosition);
}

Terrain* Terrain::LastEnabledOf(const World* world) {
  for (auto it = enabled_.rbegin(); it != enabled_.rend(); ++it)
    if (&(*it)->gameObject().world() == world) return *it;
  return nullptr;
}

void Terrain::Awake() { Grow(); }

void Terrain::OnEnable() {
  std::erase(enabled_, this);
  enabled_.push_back(this);
  Collider::OnEnable();
}

void Terrain::OnDisable() {
  std::erase(enabled_, this);
  Collider::OnDisable();
}

void Terrain::Rebuild() {
  Grow();
  ShapeChanged();
}

void Terrain::Grow() {
  const std::string who = "Terrain on " + gameObject().path() + ": ";
  int n = resolution;
  if (n < 2 || n > kMaxResolution) {
    Log::Error(who + "resolution " + std::to_string(n) + " is outside 2.." + std::to_string(kMaxResolution) +
               "; using " + std::to_string(std::clamp(n, 2, kMaxResolution)));
    n = std::clamp(n, 2, kMaxResolution);
  }
  // Sizes set by code may be anything: NaN reads as 0 (then 1 for the extents), and nothing
  // grows past the world's bound, so cell sizes and heights stay finite.
  const float bound = static_cast<float>(ranges::kWorld);
  Vector3 sz{std::fabs(size.x), std::max(0.0f, size.y), std::fabs(size.z)};
  if (!(sz.x > 0) || !(sz.z > 0)) {
    Log::Error(who + "size needs an x and z extent above 0; using 1");
    sz.x = sz.x > 0 ? sz.x : 1;
    sz.z = sz.z > 0 ? sz.z : 1;
  }
  if (sz.x > bound || sz.y > bound || sz.z > bound) {
    Log::Error(who + "size is beyond the world's bound of " + std::to_string(ranges::kWorld) + " m; clamped");
    sz = {std::min(sz.x, bound), std::min(sz.y, bound), std::min(sz.z, bound)};
  }
  std::vector<float> grid;
  if (!heightMap.empty()) {
    std::vector<std::uint16_t> samples;
    std::string error;
    if (ReadHeightFile(heightMap, n, samples, &error)) {
      grid.resize(samples.size());
      const float scale = sz.y / 65535.0f;
      for (std::size_t i = 0; i < samples.size(); ++i) grid[i] = static_cast<float>(samples[i]) * scale;
    } else {
      Log::Error(who + error + "; the ground is flat at 0");
      grid.assign(static_cast<std::size_t>(n) * n, 0.0f);
    }
  } else if (!heights.empty()) {
    const std::size_t want = static_cast<std::size_t>(n) * n;
    if (heights.size() != want) {
      Log::Error(who + "heights has " + std::to_string(heights.size()) + " values; a resolution of " +
                 std::to_string(n) + " needs " + std::to_string(want) + "; the ground is flat at 0");
      grid.assign(want, 0.0f);
    } else {
      grid = heights;
      int outside = 0;
      for (float& h : grid)
        if (!(h >= 0 && h <= sz.y)) {  // NaN (set by code) counts as outside and becomes 0
          ++outside;
          h = std::min(std::max(0.0f, h), sz.y);
        }
      if (outside)
        Log::Error(who + std::to_string(outside) + " heights lie outside 0.." + std::to_string(sz.y) +
                   " (size.y) and were clamped");
    }
  } else {
    TerrainRecipe recipe{n, sz, seed, baseHeight, octaves, ridges, flats, waves};
    std::vector<std::string> problems;
    grid = GrowTerrain(recipe, &problems);
    for (const auto& p : problems) Log::Error(who + p + "; skipped");
  }
  grid_ = std::move(grid);
  res_ = n;
  cellX_ = sz.x / static_cast<float>(n - 1);
  cellZ_ = sz.z / static_cast<float>(n - 1);
  invCellX_ = 1.0f / cellX_;
  invCellZ_ = 1.0f / cellZ_;
  auto [lo, hi] = std::minmax_element(grid_.begin(), grid_.end());
  minH_ = *lo;
  maxH_ = std::max(*hi, *lo + 0.001f);  // a flat grid still has a box of some height
  version_ = ++versions_;
}

ColliderShape Terrain::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Heightfield;
  s.heights = grid_.data();
  s.columns = res_;
  s.rows = res_;
  s.cellX = cellX_;
  s.cellZ = cellZ_;
  s.minHeight = minH_;
  s.maxHeight = maxH_;
  s.version = version_;
  return s;
}

float Terrain::SampleHeight(const Vector3& worldPos) const {
  const Vector3 origin = Origin();
  if (res_ < 2) return origin.y;
  const CellPoint c = CellUnder(worldPos, origin);
  const float* row = grid_.data() + static_cast<std::size_t>(c.j) * res_ + c.i;
  return origin.y + CellHeight(row[0], row[1], row[res_], row[res_ + 1], c.tx, c.tz);
}

void Terrain::ReadCell(const CellPoint& c, TerrainCell& cell) const {
  const float* row = grid_.data() + static_cast<std::size_t>(c.j) * res_ + c.i;
  cell = {version_, c.i, c.j, row[0], row[1], row[res_], row[res_ + 1]};
}

Vector3 Terrain::SampleNormal(Vector3 worldPos) const {
  if (res_ < 2) return Vector3::up();
  const CellPoint c = CellUnder(worldPos, Origin());
  const float h00 = GridHeight(c.i, c.j), h10 = GridHeight(c.i + 1, c.j), h01 = GridHeight(c.i, c.j + 1),
              h11 = GridHeight(c.i + 1, c.j + 1);
  float dhdx, dhdz;  // slopes across the triangle under the point
  if (c.tx + c.tz <= 1) {
    dhdx = (h10 - h00) / cellX_;
    dhdz = (h01 - h00) / cellZ_;
  } else {
    dhdx = (h11 - h01) / cellX_;
    dhdz = (h11 - h10) / cellZ_;
  }
  return Vector3{-dhdx, 1, -dhdz}.normalized();
}

float Terrain::GridHeight(int x, int z) const {
  if (res_ < 2) return 0;
  x = std::clamp(x, 0, res_ - 1);
  z = std::clamp(z, 0, res_ - 1);
  return grid_[static_cast<std::size_t>(z) * res_ + x];
}

Vector3 Terrain::GridPoint(int x, int z) const {
  Vector3 o = transform().position();
  x = std::clamp(x, 0, std::max(0, res_ - 1));
  z = std::clamp(z, 0, std::max(0, res_ - 1));
  return {o.x + x * cellX_, o.y + GridHeight(x, z), o.z + z * cellZ_};
}

DINO_COMPONENT(Terrain)

}  // namespace rt
