// The world's work on the processor: cutting the calibration terrain (257² points) into chunks
// with their levels and skirts at load (goal under 20 ms), choosing a frame's chunks and levels
// (goal under 5 us a frame), and placing 2,000 scenery items on the terrain (goal under 2 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/look/scenery.h"
#include "platform/render/terrain_renderer.h"
#include "platform/terrain/terrain.h"

namespace {

// The land shared by the benchmarks here: 257 points a side over 1000 units make 256 cells of 1000
// / 256 = 3.90625 units. The engine is a member because the object behind `terrain` is created in
// it, so the pointer must not be used after the engine is gone.
struct Valley {
  rt::Engine engine;
  rt::Terrain* terrain;
  Valley() {
    rt::Log::SetEcho(false);
    rt::GameHost::InstallServices(engine);
    rt::Object* o = engine.CreateObject("Ground");
    // Half the size back on x and z, so the land is centred on the origin, where the camera stands
    // and about which the scenery bounds lie.
    o->transform().SetPosition({-500, -25, -500});
    // Inactive until every field is set, so that activation meets the final size, resolution and
    // waves.
    o->SetActive(false);
    terrain = o->AddComponent<rt::Terrain>();
    terrain->size = {1000, 50, 1000};
    terrain->resolution = 257;
    terrain->baseHeight = 25;
    terrain->waves = {{10, 0.01f, 0.013f, -11.5f}, {10, 0.01f, -0.013f, 1.5f}, {5, 0.05f, 0.04f, -45}};
    o->SetActive(true);
  }
};

// Built on the first call and kept until the program exits. All the benchmarks here get this same
// terrain, so a change made by one would alter what the others measure.
Valley& TheValley() {
  static Valley valley;
  return valley;
}

void BM_BuildTerrainChunks(benchmark::State& state) {
  rt::render::TerrainChunks chunks;
  for (auto _ : state) {
    rt::render::BuildTerrainChunks(*TheValley().terrain, &chunks);
    benchmark::DoNotOptimize(chunks.indices.data());
  }
}
BENCHMARK(BM_BuildTerrainChunks)->Unit(benchmark::kMillisecond);

// The calibration camera turning through a full circle, one view per iteration.
void BM_ChooseTerrainDraws(benchmark::State& state) {
  rt::render::TerrainChunks chunks;
  rt::render::BuildTerrainChunks(*TheValley().terrain, &chunks);
  std::vector<rt::render::FrameView> views;
  // Steps of 0.1 radian: the last yaw is 63 * 0.1 = 6.3, just past a full turn (about 6.283).
  for (int i = 0; i < 64; ++i) {
    rt::render::FrameView v;
    v.width = 1280;
    v.height = 720;
    v.eye = {0, 8, 0};
    const float yaw = i * 0.1f;
    v.viewProjection =
        glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1500.0f) *
        glm::lookAtLH(v.eye, v.eye + glm::vec3(std::cos(yaw), -0.05f, std::sin(yaw)), glm::vec3(0, 1, 0));
    // Taken from the matrix, so it has to follow the assignment above.
    v.frustum = rt::render::Frustum::FromViewProjection(v.viewProjection);
    v.visibleDistance = 600;
    views.push_back(v);
  }
  std::vector<rt::render::TerrainDraw> draws;
  std::size_t i = 0, triangles = 0;
  for (auto _ : state) {
    triangles += rt::render::ChooseTerrainDraws(chunks.chunks, views[i++ % views.size()], &draws);
    benchmark::DoNotOptimize(draws.data());
  }
  // The sum over all iterations is divided by their number, giving the mean triangles per view.
  state.counters["triangles"] = benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChooseTerrainDraws)->Unit(benchmark::kMicrosecond);

void BM_PlaceScenery(benchmark::State& state) {
  const rt::Terrain* t = TheValley().terrain;
  rt::SceneryGround ground{[t](float x, float z) {
                             return t->SampleHeight({x, 0, z});
                           },
                           [t](float x, float z) {
                             return t->SampleNormal({x, 0, z});
                           },
                           -500,
                           -500,
                           500,
                           500};
  rt::SceneryRecipe recipe;
  // 800 + 400 + 800 makes the 2,000 items; each count is stored at its kind's integer value.
  recipe.counts[static_cast<int>(rt::SceneryKind::Conifer)] = 800;
  recipe.counts[static_cast<int>(rt::SceneryKind::Broadleaf)] = 400;
  recipe.counts[static_cast<int>(rt::SceneryKind::Grass)] = 800;
  for (auto _ : state) benchmark::DoNotOptimize(rt::PlaceScenery(recipe, ground).data());
}
BENCHMARK(BM_PlaceScenery)->Unit(benchmark::kMicrosecond);

}  // namespace
