// The terrain's procedural recipe: seeded noise octaves, ridges and flattened areas, grown
// into a height grid. The same recipe and seed give the same grid on every machine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace rt {

struct TerrainRecipe {
  int resolution = 2;     // grid points per side
  Vector3 size{1, 1, 1};  // x extent, maximum height, z extent (metres)
  int seed = 0;
  float baseHeight = 0;
  std::vector<Vector2> octaves;            // (frequency in cycles per metre, amplitude in metres)
  std::vector<std::vector<float>> ridges;  // x0, z0, x1, z1, width, height
  std::vector<std::vector<float>> flats;   // x, z, radius, height [, falloff]
  std::vector<std::vector<float>> waves;   // amplitude, kx, kz, phase: a·sin(kx·x + kz·z + phase)
};

// The grid, row-major (rows along z, points along x), heights clamped to 0..size.y: base
// height, then waves, noise, ridges and flats. Entries of
// the recipe that cannot be used are skipped, each with a line in `problems`.
std::vector<float> GrowTerrain(const TerrainRecipe& recipe, std::vector<std::string>* problems);

// Seeded gradient noise in about -1..1, smooth, 0 at whole coordinates.
float TerrainNoise(float x, float z, std::uint32_t seed);

}  // namespace rt
