// Clip player speed: one frame's update of 1,000 creatures of the sample model.
#include <benchmark/benchmark.h>

#include "platform/anim/animation_service.h"
#include "platform/anim/clip_player.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace {

constexpr int kCreatures = 1000;

struct Herd {
  rt::Engine engine;
  rt::AnimationService* service;
  std::vector<rt::ClipPlayer*> players;
  explicit Herd(bool blending) {
    rt::Log::SetEcho(false);
    engine.SetAssetsDir(DINO_SOURCE_DIR "/assets");
    service = engine.AddService<rt::AnimationService>(engine);
    rt::Model* model = engine.FindAsset<rt::Model>("Stegosaurus");
    engine.RegisterScene("Herd", [&, model] {
      return std::make_unique<rt::FunctionSceneSource>([&, model](rt::Engine& e, rt::Scene&) {
        for (int i = 0; i < kCreatures; ++i) {
          rt::Object* o = e.CreateObject("Stag" + std::to_string(i));
          rt::BuildModelParts(*o, *model);
          auto* p = o->AddComponent<rt::ClipPlayer>();
          p->model = model;
          p->clip = "walk";
          players.push_back(p);
        }
      });
    });
    engine.LoadSceneNow("Herd");
    // Spread the creatures over the clip so keys are searched at every position.
    for (int i = 0; i < kCreatures; ++i) service->Advance(0.001f * static_cast<float>(i % 997) / 997.0f);
    if (blending)
      for (rt::ClipPlayer* p : players) p->CrossFade("run", 1e6f);  // a fade that never ends
  }
};

void Run(benchmark::State& state, bool blending) {
  Herd herd(blending);
  for (auto _ : state) herd.service->Advance(1.0f / 60.0f);
  state.counters["per_creature"] =
      benchmark::Counter(kCreatures, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 1,000 creatures walking (8 parts, 6 keyed): one clip each.
void BM_ClipPlayers_Walk(benchmark::State& state) { Run(state, false); }
// The same herd in the middle of a cross-fade from walk to run: two clips blended each.
void BM_ClipPlayers_CrossFade(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_ClipPlayers_Walk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClipPlayers_CrossFade)->Unit(benchmark::kMicrosecond);
