// Scenery placement: a seeded scatter over the ground within the recipe's limits, and the
// component's fields.
#include "platform/look/scenery.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace rt {
namespace {

constexpr const char* kNames[kSceneryKindCount] = {"conifer", "broadleaf", "rock", "grass", "bush"};
// Each kind's natural size: the recipe's scale range multiplies it (a conifer mesh of scale 1
// is a 4 m sapling; grown ones stand about 9 m).
constexpr float kNaturalScale[kSceneryKindCount] = {2.2f, 1.9f, 1.0f, 1.0f, 1.0f};
constexpr int kTries = 8;

// A small, fast generator of our own (splitmix64), so the placement never depends on the
// game's random state or the standard library's distributions.
class Sequence {
 public:
  explicit Sequence(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  std::uint64_t state_;
};

}  // namespace

const char* SceneryKindName(SceneryKind kind) { return kNames[static_cast<int>(kind)]; }

bool SceneryKindFromName(const std::string& name, SceneryKind* kind) {
  for (int k = 0; k < kSceneryKindCount; ++k)
    if (name == kNames[k]) {
      *kind = static_cast<SceneryKind>(k);
      return true;
    }
  return false;
}

std::vector<SceneryItem> PlaceScenery(const SceneryRecipe& r, const SceneryGround& ground) {
  std::vector<SceneryItem> items;
  if (!ground.height || !ground.normal) return items;
  float x0 = ground.minX, x1 = ground.maxX, z0 = ground.minZ, z1 = ground.maxZ;
  if (r.area.x > 0 && r.area.y > 0) {
    x0 = r.center.x - r.area.x / 2;
    x1 = r.center.x + r.area.x / 2;
    z0 = r.center.y - r.area.y / 2;
    z1 = r.center.y + r.area.y / 2;
  }
  const bool anyHeight = !(r.heightRange.y > r.heightRange.x);
  const float scaleLo = std::max(0.01f, std::min(r.scaleRange.x, r.scaleRange.y));
  const float scaleHi = std::max(scaleLo, std::max(r.scaleRange.x, r.scaleRange.y));
  for (int k = 0; k < kSceneryKindCount; ++k) {
    const auto kind = static_cast<SceneryKind>(k);
    // A slope limit as the least upward component of the ground's normal.
    const float slope = kind == SceneryKind::Rock ? r.rockMaxSlope : r.maxSlope;
    const float minUp = std::cos(mathf::Clamp(slope, 0, 90) * mathf::kDeg2Rad) - 1e-6f;
    // Each kind its own sequence, so adding rocks leaves the trees where they were.
    Sequence seq(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.seed)) * 8 + static_cast<std::uint64_t>(k));
    for (int n = 0; n < r.counts[k]; ++n) {
      for (int t = 0; t < kTries; ++t) {
        const float x = seq.Range(x0, x1), z = seq.Range(z0, z1);
        const float scale = seq.Range(scaleLo, scaleHi) * kNaturalScale[k];
        const float yaw = seq.Range(0, 2 * mathf::kPi), shade = seq.Unit();
        if (ground.normal(x, z).y < minUp) continue;
        const float y = ground.height(x, z);
        if (!anyHeight && (y < r.heightRange.x || y > r.heightRange.y)) continue;
        // Rocks sink a little into the ground so that no slope shows a gap beneath them.
        const float sink = kind == SceneryKind::Rock ? 0.25f * scale : 0.0f;
        items.push_back({kind, {x, y - sink, z}, scale, yaw, shade});
        break;
      }
    }
  }
  return items;
}

void Scenery::Reflect(ClassBuilder<Scenery>& c) {
  c.Field("seed", &Scenery::seed);
  c.Field("conifers", &Scenery::conifers);
  c.Field("broadleaves", &Scenery::broadleaves);
  c.Field("rocks", &Scenery::rocks);
  c.Field("grass", &Scenery::grass);
  c.Field("bushes", &Scenery::bushes);
  c.Field("area", &Scenery::area);
  c.Field("maxSlope", &Scenery::maxSlope);
  c.Field("rockMaxSlope", &Scenery::rockMaxSlope);
  c.Field("heightRange", &Scenery::heightRange);
  c.Field("scaleRange", &Scenery::scaleRange);
  c.Field("placed", &Scenery::placed);
  c.Field("placedKind", &Scenery::placedKind);
}
DINO_COMPONENT(Scenery)

SceneryRecipe Scenery::Recipe() const {
  SceneryRecipe r;
  r.seed = seed;
  const int counts[kSceneryKindCount] = {conifers, broadleaves, rocks, grass, bushes};
  for (int k = 0; k < kSceneryKindCount; ++k) r.counts[k] = std::max(0, counts[k]);
  const Vector3 p = transform().position();
  r.center = {p.x, p.z};
  r.area = area;
  r.maxSlope = maxSlope;
  r.rockMaxSlope = rockMaxSlope;
  r.heightRange = heightRange;
  r.scaleRange = scaleRange;
  return r;
}

std::vector<SceneryItem> Scenery::PlacedItems() const {
  std::vector<SceneryItem> items;
  SceneryKind kind;
  if (!SceneryKindFromName(placedKind, &kind)) return items;
  items.reserve(placed.size());
  for (const auto& e : placed) {
    if (e.size() != 4 && e.size() != 5) continue;
    const float yaw = e.size() == 5 ? e[4] * mathf::kDeg2Rad : 0.0f;
    items.push_back({kind, {e[0], e[1], e[2]}, e[3], yaw, 0.5f});
  }
  return items;
}

void Scenery::Awake() {
  const std::string who = "Scenery on " + gameObject().path() + ": ";
  SceneryKind kind;
  if (!placed.empty() && !SceneryKindFromName(placedKind, &kind))
    Log::Error(who + "placedKind \"" + placedKind +
               "\" is not a kind (conifer, broadleaf, rock, grass, bush); its placed items are left out");
  for (std::size_t i = 0; i < placed.size(); ++i)
    if (placed[i].size() != 4 && placed[i].size() != 5)
      Log::Error(who + "placed[" + std::to_string(i) + "] needs [x, y, z, scale] or [x, y, z, scale, yaw]; left out");
}

void Scenery::OnEnable() {
  Refresh();
  visuals_.Add(this);
}

}  // namespace rt
