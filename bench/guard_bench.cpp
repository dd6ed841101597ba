// The speed guard's measurements (scripts/benchcheck): the frame dispatch and the herd, each
// against the plain virtual loop over 10,000 behaviours. Each iteration times the two back to
// back, microseconds apart, so both see the shared machine in the same state; the counter
// `ratio` is the median of the iterations' ratios, so the iterations that the machine
// interrupted do not move it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "dispatch_fixture.h"
#include "herd_fixture.h"

namespace {

constexpr int kBehaviours = 10000;

// The herd and its yardstick's scene: built once, at the first repetition, and kept. The herd
// walks on through the repetitions and stays in its steady state (after 60 s). Never
// destroyed: the process ends after the last repetition.
struct Fixtures {
  std::unique_ptr<rt::Engine> dispatch = dispatchbench::MakeScene<dispatchbench::Ticker>(kBehaviours);
  std::vector<rt::Component*> behaviours = dispatchbench::Behaviours(*dispatch);
  herdbench::Herd herd{60.0f};
};
Fixtures& Shared() {
  static Fixtures* fixtures = new Fixtures;
  return *fixtures;
}

template <class F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The yardstick: a plain loop of virtual calls over the dispatch's behaviours in creation order.
double PlainLoop(const std::vector<rt::Component*>& list) {
  return Seconds([&] {
    for (rt::Component* c : list) c->Update();
  });
}

void Report(benchmark::State& state, std::vector<double>& ratios, double plainSeconds) {
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["plain_ns_per_callback"] = plainSeconds * 1e9 / static_cast<double>(state.iterations()) / kBehaviours;
}

// A frame of a scene of behaviours (their frame callbacks through the engine's frame loop) over
// the plain loop over the same behaviours, the two in turns, each first every other iteration.
// Each repetition builds its scene afresh: how fast the frame loop runs hangs on where the
// scene's blocks land (by up to a third, in modes), so repetitions and processes sample
// placements, and the guard takes the best.
void BM_Guard_FrameDispatch(benchmark::State& state) {
  auto engine = dispatchbench::MakeScene<dispatchbench::Ticker>(kBehaviours);
  const std::vector<rt::Component*> list = dispatchbench::Behaviours(*engine);
  std::vector<double> ratios;
  double plainTotal = 0;
  bool plainFirst = true;
  for (auto _ : state) {
    double plain = 0, frame = 0;
    if (plainFirst) plain = PlainLoop(list);
    frame = Seconds([&] { engine->Frame(1.0f / 60); });
    if (!plainFirst) plain = PlainLoop(list);
    plainFirst = !plainFirst;
    ratios.push_back(frame / plain);
    plainTotal += plain;
  }
  Report(state, ratios, plainTotal);
}
BENCHMARK(BM_Guard_FrameDispatch)->Iterations(1500);

// A frame of the herd per stag over the plain loop per callback. The herd's frame leaves the
// behaviours out of the cache, so the plain loop runs once untimed before it is timed.
void BM_Guard_Herd(benchmark::State& state) {
  Fixtures& f = Shared();
  f.herd.engine.MakeCurrent();
  std::vector<double> ratios;
  double plainTotal = 0;
  for (auto _ : state) {
    const double frame = Seconds([&] { f.herd.engine.Frame(herdbench::kDt); });
    PlainLoop(f.behaviours);
    const double plain = PlainLoop(f.behaviours);
    ratios.push_back((frame / herdbench::kStags) / (plain / kBehaviours));
    plainTotal += plain;
  }
  Report(state, ratios, plainTotal);
}
BENCHMARK(BM_Guard_Herd)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
