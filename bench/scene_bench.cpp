// Scene file loading speed: a generated scene of 1,000 objects with 3 components each (goal:
// Prepare + Build at most 20 ms median).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/scene/scene_file.h"

namespace {

class BenchTarget : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<BenchTarget>& c) {
    c.Field("health", &BenchTarget::health);
    c.Handler("Hit", &BenchTarget::Hit);
  }
  void Hit(int n) { health -= static_cast<float>(n); }
  float health = 100;
};
DINO_COMPONENT(BenchTarget)

class BenchMover : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<BenchMover>& c) {
    c.Field("speed", &BenchMover::speed);
    c.Field("count", &BenchMover::count);
    c.Field("label", &BenchMover::label);
    c.Field("offset", &BenchMover::offset);
    c.Field("target", &BenchMover::target);
    c.Required("goal", &BenchMover::goal);
  }
  float speed = 1;
  int count = 0;
  std::string label;
  rt::Vector3 offset;
  BenchTarget* target = nullptr;
  rt::Transform* goal = nullptr;
};
DINO_COMPONENT(BenchMover)

class BenchRoute : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<BenchRoute>& c) {
    c.Field("waypoints", &BenchRoute::waypoints);
    c.Field("onClick", &BenchRoute::onClick);
  }
  std::vector<rt::Transform*> waypoints;
  rt::Event onClick;
};
DINO_COMPONENT(BenchRoute)

// 10 groups of 100 units; each unit refers forwards to the next unit and to its group.
std::string MakeScene(int groups, int perGroup) {
  std::string s = "{\"objects\": [\n";
  for (int g = 0; g < groups; ++g) {
    std::string group = "Group" + std::to_string(g);
    s += "{\"name\": \"" + group + "\", \"position\": [" + std::to_string(g * 10) + ", 0, 0], \"children\": [\n";
    for (int u = 0; u < perGroup; ++u) {
      std::string next = group + "/Unit" + std::to_string((u + 1) % perGroup);
      s += "{\"name\": \"Unit" + std::to_string(u) + "\", \"tag\": \"creature\", \"position\": [1, 0, " +
           std::to_string(u) + "], \"rotation\": [0, 45, 0], \"components\": [\n";
      s += " {\"type\": \"BenchMover\", \"fields\": {\"speed\": 2.5, \"count\": " + std::to_string(u) +
           ", \"label\": \"unit\", \"offset\": [0, 1, 0], \"target\": \"" + next + "\", \"goal\": \"" + group + "\"}},\n";
      s += " {\"type\": \"BenchTarget\", \"fields\": {\"health\": 50}},\n";
      s += " {\"type\": \"BenchRoute\", \"fields\": {\"waypoints\": [\"" + next + "\", \"" + group +
           "\"], \"onClick\": [{\"target\": \"" + next + "\", \"component\": \"BenchTarget\", \"method\": \"Hit\", \"arg\": 5}]}}\n";
      s += "]}";
      s += u + 1 < perGroup ? ",\n" : "\n";
    }
    s += "]}";
    s += g + 1 < groups ? ",\n" : "\n";
  }
  return s + "]}\n";
}

// 1,000 objects in all: the groups count as objects too, so 10 x 99 units + 10 groups.
const std::string& SceneText() {
  static const std::string text = MakeScene(10, 99);
  return text;
}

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
