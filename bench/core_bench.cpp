// Frame dispatch and routine resumption of the core runtime.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "dispatch_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace {

using dispatchbench::MakeScene;
using dispatchbench::Ticker;

class Waiter : public rt::Behaviour {
 public:
  int resumes = 0;
  rt::Routine Loop() {
    for (;;) {
      co_await rt::NextFrame();
      ++resumes;
    }
  }
};

// Time per frame callback: one frame of n behaviours, divided by n (see the counter).
void BM_FrameDispatch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto engine = MakeScene<Ticker>(n);
  for (auto _ : state) engine->Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_callback"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Arg(100000);

// The reference: a plain loop of virtual calls over the same objects in creation order.
void BM_PlainVirtualLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto engine = MakeScene<Ticker>(n);
  const std::vector<rt::Component*> list = dispatchbench::Behaviours(*engine);
  for (auto _ : state)
    for (rt::Component* c : list) c->Update();
  state.counters["ns_per_callback"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

// Time per resumed routine: 10,000 routines each waiting one frame, resumed every frame.
void BM_RoutineResume(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto engine = MakeScene<Waiter>(n);
  for (rt::Object* o : engine->AllObjects()) {
    auto* w = o->GetComponent<Waiter>();
    w->StartRoutine(w->Loop());
  }
  for (auto _ : state) engine->Frame(1.0f / 60);
  state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

}  // namespace

// A herd's pauses: each of 10,000 behaviours starts one short routine every fourth frame (a
// wait of 2.8 s, then a field set), so about 420,000 wait at any time. Time per routine,
// started and ended, in the steady state (after 6 s); the frame's other work is the callbacks.
class Pauser : public rt::Behaviour {
 public:
  float number = 0;
  int phase = 0;
  void Update() override {
    if (++phase % 4 == 0) StartRoutine(Set(number, 2, 2.8f));
  }
  static rt::Routine Set(float& field, float value, float seconds) {
    co_await rt::WaitForSeconds(seconds);
    field = value;
  }
};

void BM_RoutineChurn(benchmark::State& state) {
  const int n = 10000;
  auto engine = MakeScene<Pauser>(n);
  int i = 0;
  for (rt::Object* o : engine->AllObjects()) o->GetComponent<Pauser>()->phase = i++ % 4;
  for (int f = 0; f < 360; ++f) engine->Frame(1.0f / 60);
  for (auto _ : state) engine->Frame(1.0f / 60);
  state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations()) * n / 4,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["routines"] = static_cast<double>(engine->routineCount());
}
BENCHMARK(BM_RoutineChurn)->Iterations(120)->Repetitions(5)->ReportAggregatesOnly(true);
