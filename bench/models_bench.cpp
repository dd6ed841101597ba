// The model renderer's work on the CPU each frame: posing 1,000 Stegosauruses' parts into world
// matrices and placing each of their solids, as ModelRenderer::Prepare does before its draws.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/anim/animation_service.h"
#include "platform/anim/clip_player.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/render/model_renderer.h"

namespace {

constexpr int kCreatures = 1000;

void BM_Models_PoseAndPlaceSolids(benchmark::State& state) {
  rt::Log::SetEcho(false);
  rt::Engine engine;
  engine.SetAssetsDir(DINO_SOURCE_DIR "/assets");
  auto* service = engine.AddService<rt::AnimationService>(engine);
  rt::Model* model = engine.FindAsset<rt::Model>("Stegosaurus");
  std::vector<rt::ClipPlayer*> players;
  // The lambdas hold this function's locals by reference, so the scene has to be loaded before the
  // function returns.
  engine.RegisterScene("Herd", [&] {
    return std::make_unique<rt::FunctionSceneSource>([&](rt::Engine& e, rt::Scene&) {
      for (int i = 0; i < kCreatures; ++i) {
        // Creatures stand 6 units apart in rows of 40: number 85 lands at x = 5 * 6 = 30, z = 2 *
        // 6 = 12.
        rt::Object* o = e.CreateObject("Stag" + std::to_string(i));
        // NOLINTNEXTLINE(bugprone-integer-division): rows of 40
        o->transform().SetPosition({static_cast<float>(i % 40) * 6.0f, 0, static_cast<float>(i / 40) * 6.0f});
        rt::BuildModelParts(*o, *model);
        auto* p = o->AddComponent<rt::ClipPlayer>();
        p->model = model;
        p->clip = "walk";
        players.push_back(p);
      }
    });
  });
  engine.LoadSceneNow("Herd");
  // The clips advance once, outside the timed loop, so the loop measures posing and placing
  // without the animation step.
  service->Advance(0.3f);
  const rt::render::ModelShape shape = rt::render::MeasureModel(*model);
  std::vector<glm::mat4> world;
  std::vector<glm::mat4> placed;
  // Room for each solid of each creature up front; clear() keeps the capacity, so no timed
  // iteration reallocates.
  placed.reserve(shape.solids.size() * kCreatures);
  for (auto _ : state) {
    placed.clear();
    for (rt::ClipPlayer* p : players) {
      // The buffer is shared by the creatures, so one's solids must be placed before the next is
      // posed.
      rt::render::PoseParts(p->PartTransforms(), shape, rt::render::WorldMatrix(p->transform()), &world);
      for (const rt::render::ModelSolid& s : shape.solids)
        placed.push_back(world[static_cast<std::size_t>(s.part)] * s.local);
    }
    benchmark::DoNotOptimize(placed.data());
  }
  // Inverted rate: elapsed time / (iterations * 1000), so a 500 us iteration reports 500 ns per
  // creature.
  state.counters["per_creature"] =
      benchmark::Counter(kCreatures, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["solids"] = static_cast<double>(shape.solids.size());
}

}  // namespace

BENCHMARK(BM_Models_PoseAndPlaceSolids)->Unit(benchmark::kMicrosecond);
