// The scenario runner: a script of 10,000 frames of an empty scene, start-up included.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/core/log.h"
#include "platform/scenario/scenario.h"

namespace {

void BM_ScenarioTenThousandFrames(benchmark::State& state) {
  rt::Log::SetEcho(false);
  rt::ScenarioRunner runner;
  for (auto _ : state) {
    auto r = runner.RunText("load-file fixtures/empty.json\nframes 10000\n", "bench.scn",
                            DINO_SOURCE_DIR "/tests/scenarios");
    if (r != rt::ScenarioRunner::kPassed) state.SkipWithError("script failed");
  }
}
BENCHMARK(BM_ScenarioTenThousandFrames)->Unit(benchmark::kMillisecond);

}  // namespace
