// Growing a height grid from a terrain recipe: plane waves, gradient noise octaves, then
// ridges, then flattened areas, clamped to the terrain's height range.
#include "platform/terrain/terrain_recipe.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// Sums a base height, sine waves, noise octaves and ridges at each grid point, then blends the
// result toward flat areas and clamps it. GrowTerrain first filters the recipe's lists into
// pointers to usable entries, so the recipe must stay alive and unchanged while the grid loop
// runs. TerrainNoise hashes the four corners of a cell with the seed to pick their gradients, so a
// height depends only on the recipe and the position, and points share no state. The hash uses
// unsigned arithmetic, where overflow wraps, so negative coordinates are valid input.
std::uint32_t Hash(std::int32_t x, std::int32_t z, std::uint32_t seed) {
  std::uint32_t h =
      seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<std::uint32_t>(z) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Sixteen unit gradients around the circle.
float Gradient(std::uint32_t h, float dx, float dz) {
  static const float kCos[16] = {1.0f,  0.92388f,  0.70711f,  0.38268f,  0.0f, -0.38268f, -0.70711f, -0.92388f,
                                 -1.0f, -0.92388f, -0.70711f, -0.38268f, 0.0f, 0.38268f,  0.70711f,  0.92388f};
  static const float kSin[16] = {0.0f, 0.38268f,  0.70711f,  0.92388f,  1.0f,  0.92388f,  0.70711f,  0.38268f,
                                 0.0f, -0.38268f, -0.70711f, -0.92388f, -1.0f, -0.92388f, -0.70711f, -0.38268f};
  unsigned i = h & 15u;
  // The dot product is 0 at the corner itself, where both offsets are 0; this is what makes the
  // noise vanish at whole coordinates.
  return kCos[i] * dx + kSin[i] * dz;
}

// First and second derivatives are 0 at both ends, so neighbouring cells join without a crease;
// 0.5 maps to 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Smooth(float t) { return t * t * (3 - 2 * t); }

float SegmentDistance(float px, float pz, float x0, float z0, float x1, float z1) {
  float dx = x1 - x0, dz = z1 - z0;
  float len2 = dx * dx + dz * dz;
  // Clamping keeps the nearest point on the segment, and a zero-length segment counts as a point.
  // From (13, 4) to the segment (0, 0)-(10, 0), t is 1.3, clamped to 1, and the distance is 5.
  float t = len2 > 0 ? std::clamp(((px - x0) * dx + (pz - z0) * dz) / len2, 0.0f, 1.0f) : 0.0f;
  float ex = px - (x0 + t * dx), ez = pz - (z0 + t * dz);
  return std::sqrt(ex * ex + ez * ez);
}

}  // namespace

float TerrainNoise(float x, float z, std::uint32_t seed) {
  // Beyond this the lattice coordinates would not fit an int (and a float has no fraction
  // left long before): the noise is 0 there, as at every lattice point. NaN lands here too.
  constexpr float kLimit = 1 << 30;
  if (!(std::fabs(x) < kLimit && std::fabs(z) < kLimit)) return 0;
  // Floor, not a plain cast, keeps offsets in 0..1 below zero: -0.25 gives cell -1 and offset
  // 0.75.
  float fx = std::floor(x), fz = std::floor(z);
  auto ix = static_cast<std::int32_t>(fx), iz = static_cast<std::int32_t>(fz);
  float dx = x - fx, dz = z - fz;
  float n00 = Gradient(Hash(ix, iz, seed), dx, dz);
  float n10 = Gradient(Hash(ix + 1, iz, seed), dx - 1, dz);
  float n01 = Gradient(Hash(ix, iz + 1, seed), dx, dz - 1);
  float n11 = Gradient(Hash(ix + 1, iz + 1, seed), dx - 1, dz - 1);
  float u = Fade(dx), v = Fade(dz);
  float a = n00 + (n10 - n00) * u;
  float b = n01 + (n11 - n01) * u;
  return (a + (b - a) * v) * 1.41421356f;  // 2-D gradient noise peaks near 1/sqrt(2)
}

std::vector<float> GrowTerrain(const TerrainRecipe& r, std::vector<std::string>* problems) {
  auto problem = [&](std::string line) {
    if (problems) problems->push_back(std::move(line));
  };
  // Two points at least keep n - 1 above zero. With 5 points over 100 metres the spacing is 25, so
  // the last point lies on the far edge.
  const int n = std::max(2, r.resolution);
  const float cellX = r.size.x / static_cast<float>(n - 1);
  const float cellZ = r.size.z / static_cast<float>(n - 1);

  // Check the entries once, so the grid loop only runs usable ones.
  std::vector<const std::vector<float>*> ridges, flats, waves;
  for (std::size_t i = 0; i < r.waves.size(); ++i) {
    const auto& e = r.waves[i];
    if (e.size() != 4)
      problem("waves[" + std::to_string(i) + "] needs 4 numbers [amplitude, kx, kz, phase], got " +
              std::to_string(e.size()));
    else waves.push_back(&e);
  }
  for (std::size_t i = 0; i < r.ridges.size(); ++i) {
    const auto& e = r.ridges[i];
    // The size is tested first so that e[4] exists; the width must be positive because the grid
    // loop divides by it.
    if (e.size() != 6)
      problem("ridges[" + std::to_string(i) + "] needs 6 numbers [x0, z0, x1, z1, width, height], got " +
              std::to_string(e.size()));
    else if (!(e[4] > 0)) problem("ridges[" + std::to_string(i) + "]: width must be above 0");
    else ridges.push_back(&e);
  }
  for (std::size_t i = 0; i < r.flats.size(); ++i) {
    const auto& e = r.flats[i];
    if (e.size() != 4 && e.size() != 5)
      problem("flats[" + std::to_string(i) + "] needs 4 or 5 numbers [x, z, radius, height, falloff], got " +
              std::to_string(e.size()));
    else if (e[2] < 0 || (e.size() == 5 && e[4] < 0))
      problem("flats[" + std::to_string(i) + "]: radius and falloff cannot be negative");
    else flats.push_back(&e);
  }

  std::vector<float> grid(static_cast<std::size_t>(n) * n);
  for (int j = 0; j < n; ++j) {
    const float z = j * cellZ;
    for (int i = 0; i < n; ++i) {
      const float x = i * cellX;
      float h = r.baseHeight;
      for (const auto* e : waves) {
        const auto& v = *e;
        h += v[0] * std::sin(v[1] * x + v[2] * z + v[3]);
      }
      for (std::size_t k = 0; k < r.octaves.size(); ++k) {
        const Vector2 o = r.octaves[k];
        // Each octave gets its own seed, so two octaves of equal frequency do not repeat the same
        // pattern.
        h += o.y *
             TerrainNoise(x * o.x, z * o.x, static_cast<std::uint32_t>(r.seed) + 1013u * static_cast<std::uint32_t>(k));
      }
      for (const auto* e : ridges) {
        const auto& v = *e;
        float d = SegmentDistance(x, z, v[0], v[1], v[2], v[3]);
        // The width is the reach to each side: with width 10 and height 4, a point 5 away gains 2.
        // Overlapping ridges add up.
        if (d < v[4]) h += v[5] * Smooth(1 - d / v[4]);
      }
      for (const auto* e : flats) {
        const auto& v = *e;
        float radius = v[2], falloff = v.size() == 5 ? v[4] : 0.5f * v[2];
        float d = std::sqrt((x - v[0]) * (x - v[0]) + (z - v[1]) * (z - v[1]));
        // With radius 20 and the default falloff of 10, the weight is 1 up to 20, 0.5 at 25 and 0
        // from 30. Testing falloff first avoids dividing by zero.
        float w =
            d <= radius ? 1.0f : (falloff > 0 && d < radius + falloff ? Smooth(1 - (d - radius) / falloff) : 0.0f);
        // Blends from the height so far, so where full-weight areas overlap the last one listed
        // wins.
        h += (v[3] - h) * w;
      }
      // Huge amplitudes can overflow the sum to infinities and NaN: max(0, NaN) gives 0.
      grid[static_cast<std::size_t>(j) * n + i] = std::min(std::max(0.0f, h), std::max(0.0f, r.size.y));
    }
  }
  return grid;
}

}  // namespace rt
