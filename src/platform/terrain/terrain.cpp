// The terrain component: grows its grid from the scene's fields, samples heights on the
// collider's own triangles, and keeps the list of switched-on terrains.
#include "platform/terrain/terrain.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/terrain/height_file.h"
#include "platform/terrain/terrain_recipe.h"

namespace rt {
namespace {
// Shared by the field range in Reflect and the clamp in Grow. ReadHeightFile tests against its own
// literal 4097, so raising this alone would let Grow ask for height maps that the reader refuses.
constexpr int kMaxResolution = 4097;
}  // namespace

// Tells the renderer of the terrain's engine what ground it shows, while the terrain is on.
class Terrain::GroundSource final : public LookSource<GroundLook> {
 public:
  // Keeps a reference to the terrain, so the source must not outlive it; the terrain owns it
  // through source_.
  explicit GroundSource(const Terrain& terrain)
      : LookSource<GroundLook>(&terrain.gameObject().engine()), terrain_(terrain) {}
  // The look carries the address of ground_, not a copy, so a later Grow changes the grid behind a
  // look already handed out.
  void Describe(GroundLook& look) const override { look = terrain_.ground(); }

 private:
  const Terrain& terrain_;
};

Terrain::Terrain() = default;
Terrain::~Terrain() = default;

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

// Walks the list from its back, because OnEnable appends: the first match is the terrain of that
// world switched on last.
Terrain* Terrain::LastEnabledOf(const World* world) {
  for (auto it = enabled_.rbegin(); it != enabled_.rend(); ++it)
    if (&(*it)->gameObject().world() == world) return *it;
  return nullptr;
}

void Terrain::Awake() { Grow(); }

void Terrain::OnEnable() {
  // Erasing first keeps one entry per terrain and moves a terrain enabled again to the back, the
  // place activeTerrain() looks first.
  std::erase(enabled_, this);
  enabled_.push_back(this);
  source_.reset();  // registered anew: the terrain switched on last is the one shown
  source_ = std::make_unique<GroundSource>(*this);
  Collider::OnEnable();
}

void Terrain::OnDisable() {
  // The list holds raw pointers, so an entry left behind could outlive its terrain.
  std::erase(enabled_, this);
  source_.reset();
  Collider::OnDisable();
}

void Terrain::Rebuild() {
  // The grid must be regrown before the shape change is announced: Grow replaces the heights
  // buffer, and the pointer an earlier Shape() gave out belongs to the old one.
  Grow();
  ShapeChanged();
}

void Terrain::Grow() {
  // Takes the first source that is set: heightMap, then heights, then the recipe. A source that
  // fails gives flat ground and does not fall through to the next.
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
  // The argument order matters: std::max(0.0f, NaN) returns its first argument, 0, while the
  // reverse order would return NaN.
  Vector3 sz{std::fabs(size.x), std::max(0.0f, size.y), std::fabs(size.z)};
  // Written as !(x > 0) so that NaN fails it too; x <= 0 would let NaN through.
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
      // Sample 65535 lands on size.y: with a size.y of 30, sample 32768 becomes about 15.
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
      // Clamps a copy, so the field keeps its values and a Rebuild() with a larger size.y can
      // bring clipped peaks back.
      grid = heights;
      int outside = 0;
      for (float& h : grid)
        if (!(h >= 0 && h <= sz.y)) {  // NaN (set by code) counts as outside and becomes 0
          ++outside;
          // With a size.y of 30, -5 becomes 0 and 42 becomes 30.
          h = std::min(std::max(0.0f, h), sz.y);
        }
      if (outside)
        Log::Error(who + std::to_string(outside) + " heights lie outside 0.." + std::to_string(sz.y) +
                   " (size.y) and were clamped");
    }
  } else {
    // The recipe gets the corrected n and sz, not the raw fields.
    TerrainRecipe recipe{n, sz, seed, baseHeight, octaves, ridges, flats, waves};
    std::vector<std::string> problems;
    grid = GrowTerrain(recipe, &problems);
    for (const auto& p : problems) Log::Error(who + p + "; skipped");
  }
  GroundGrid& g = ground_;
  g.heights = std::move(grid);
  g.res = n;
  // n points span n - 1 cells: 65 points over 100 m give cells of 1.5625 m. The clamp to at least
  // 2 keeps the divisor above 0.
  g.cellX = sz.x / static_cast<float>(n - 1);
  g.cellZ = sz.z / static_cast<float>(n - 1);
  g.invCellX = 1.0f / g.cellX;
  g.invCellZ = 1.0f / g.cellZ;
  auto [lo, hi] = std::minmax_element(g.heights.begin(), g.heights.end());
  g.minHeight = *lo;
  g.maxHeight = std::max(*hi, *lo + 0.001f);  // a flat grid still has a box of some height
  // Counts up before use, so the first grid is version 1 and 0 stays free for a TerrainCell that
  // has read nothing.
  g.version = ++versions_;
}

ColliderShape Terrain::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Heightfield;
  // Lent, not copied: the pointer holds only until the next Grow.
  s.heights = ground_.heights.data();
  s.columns = ground_.res;
  s.rows = ground_.res;
  s.cellX = ground_.cellX;
  s.cellZ = ground_.cellZ;
  s.minHeight = ground_.minHeight;
  s.maxHeight = ground_.maxHeight;
  s.version = ground_.version;
  return s;
}

float Terrain::SampleHeight(const Vector3& worldPos) const { return ground_.SampleHeight(worldPos, Origin()); }

void Terrain::ReadCell(const GroundGrid::CellPoint& c, TerrainCell& cell) const {
  const float* row = ground_.CellCorners(c);
  const int res = ground_.res;
  // Adding res to an index moves one row on in z, so the corners go in as h00, h10, h01, h11. The
  // version stored with them is what makes the cell stale after a regrow.
  cell = {ground_.version, c.i, c.j, row[0], row[1], row[res], row[res + 1]};
}

Vector3 Terrain::SampleNormal(Vector3 worldPos) const { return ground_.SampleNormal(worldPos, Origin()); }

DINO_COMPONENT(Terrain)

}  // namespace rt
