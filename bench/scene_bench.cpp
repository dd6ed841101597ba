// Scene file loading speed: a generated scene of 1,000 objects with 3 components each (goal:
// Prepare + Build at most 20 ms median).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/scene/scene_file.h"
#include "scene_fixture.h"

namespace {

using scenebench::SceneText;

void BM_PrepareScene(benchmark::State& state) {
  rt::Log::SetEcho(false);
  rt::Engine engine;
  for (auto _ : state) {
    auto source = rt::JsonSceneSource::FromText(engine, SceneText(), "bench.json");
    std::string error = source.Prepare();
    if (!error.empty()) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(source.objectCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SceneText().size()));
}
BENCHMARK(BM_PrepareScene)->Unit(benchmark::kMillisecond);

// Prepare + Build + the creation callbacks, as Engine::LoadSceneNow does; unloading the
// previous copy is left out of the timing.
void BM_LoadScene(benchmark::State& state) {
  rt::Log::SetEcho(false);
  rt::Engine engine;
  for (auto _ : state) {
    state.PauseTiming();
    engine.UnloadAll();
    auto source = rt::JsonSceneSource::FromText(engine, SceneText(), "bench.json");
    state.ResumeTiming();
    if (!engine.LoadSceneNow("Bench", source)) state.SkipWithError(engine.lastLoadError().c_str());
  }
  state.counters["objects"] = static_cast<double>(engine.AllObjects().size());
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace
