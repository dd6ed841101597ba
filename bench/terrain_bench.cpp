// Terrain: a height sample (goal 20 ns) and a 2 km ray across a 2049 x 2049 heightfield
// (goal 100 us), walked cell by cell with Bullet's chunk accelerator.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/physics/physics_world.h"
#include "platform/terrain/terrain.h"

namespace {

struct Land {
  rt::Engine engine;
  rt::PhysicsWorld* world;
  rt::Terrain* terrain;
  std::vector<rt::Vector3> points;
  Land() {
    rt::Log::SetEcho(false);
    rt::GameHost::InstallServices(engine);
    world = engine.GetService<rt::PhysicsWorld>();
    rt::Object* o = engine.CreateObject("Ground");
    o->SetActive(false);
    terrain = o->AddComponent<rt::Terrain>();
    terrain->size = {2000, 300, 2000};
    terrain->resolution = 2049;
    terrain->seed = 42;
    terrain->baseHeight = 100;
    terrain->octaves = {{0.002f, 60}, {0.01f, 15}, {0.05f, 3}};
    terrain->flats = {{1000, 1000, 50, 100}};
    o->SetActive(true);
    world->SyncTransforms();
    rt::Random::Seed(3);
    for (int i = 0; i < 4096; ++i)
      points.push_back({rt::Random::Range(0.0f, 2000.0f), 0, rt::Random::Range(0.0f, 2000.0f)});
  }
};

Land& TheLand() {
  static Land land;
  return land;
}

void BM_TerrainSampleHeight(benchmark::State& state) {
  Land& l = TheLand();
  std::size_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(l.terrain->SampleHeight(l.points[k++ & 4095]));
}
BENCHMARK(BM_TerrainSampleHeight);

// Straight across at z 1000, half a metre above the highest ground on that line: the walk
// crosses 2 km of cells and strikes nothing.
void BM_Heightfield2kmRay_Graze(benchmark::State& state) {
  Land& l = TheLand();
  float top = 0;
  for (int x = 0; x < l.terrain->gridResolution(); ++x) top = std::max(top, l.terrain->GridHeight(x, 1024));
  rt::Vector3 from{0.5f, top + 0.5f, 1000}, to{1999.5f, top + 0.5f, 1000};
  std::size_t hits = 0;
  for (auto _ : state) {
    rt::RaycastHit hit;
    hits += l.world->Raycast(from, to - from, (to - from).magnitude(), &hit);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Heightfield2kmRay_Graze)->Unit(benchmark::kMicrosecond);

// 2 km across, from 2 m above the ground down to the far side's ground: strikes late or
// runs the whole way just above the hills.
void BM_Heightfield2kmRay_LowShot(benchmark::State& state) {
  Land& l = TheLand();
  std::vector<std::pair<rt::Vector3, rt::Vector3>> shots;
  for (int i = 0; i < 64; ++i) {
    float z0 = 100 + i * 28.0f;
    rt::Vector3 from{2, l.terrain->SampleHeight({2, 0, z0}) + 2, z0};
    rt::Vector3 to{1998, l.terrain->SampleHeight({1998, 0, 2000 - z0}) - 1, 2000 - z0};
    shots.push_back({from, to});
  }
  std::size_t k = 0;
  for (auto _ : state) {
    auto& [from, to] = shots[k++ & 63];
    rt::RaycastHit hit;
    benchmark::DoNotOptimize(l.world->Raycast(from, to - from, (to - from).magnitude(), &hit));
  }
}
BENCHMARK(BM_Heightfield2kmRay_LowShot)->Unit(benchmark::kMicrosecond);

}  // namespace
