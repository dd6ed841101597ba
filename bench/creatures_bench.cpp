// Creature speed: one frame of 10,000 stags walking their routes on a 1 km terrain, headless,
// terrain snapping and the pauses' timed routines included (clip posing is bench_anim's).
#include <benchmark/benchmark.h>

#include "herd_fixture.h"
#include "platform/core/engine.h"

namespace {

using herdbench::Herd;
using herdbench::kDt;
using herdbench::kStags;

void BM_Stags_WalkingTheirRoutes(benchmark::State& state) {
  Herd herd(static_cast<float>(state.range(0)));
  for (auto _ : state) herd.engine.Frame(kDt);
  state.counters["ns_per_stag"] =
      benchmark::Counter(kStags, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["routines"] = static_cast<double>(herd.engine.routineCount());
}

}  // namespace

// Argument: seconds of warm-up before measuring, so the pauses' routines are at their usual
// count (0: the first two seconds, while every stag still walks its first leg). Each run
// measures the same 120 frames, so runs differ only by the machine.
BENCHMARK(BM_Stags_WalkingTheirRoutes)
    ->Arg(0)
    ->Arg(60)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
