// Peak heap memory of reading scene files, per byte of the file: the 1,000-object scene and
// hostile files (tiny objects, long names on deep chains, long strings, big number lists).
// Every allocation of this program is counted, so the counters are exact, not sampled.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/scene/scene_file.h"
#include "scene_fixture.h"

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void Count(void* p) {
  std::size_t now = g_live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  std::size_t peak = g_peak.load(std::memory_order_relaxed);
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}
void* Take(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) std::abort();  // out of memory: the measurement is over
  Count(p);
  return p;
}
void* TakeAligned(std::size_t n, std::align_val_t a) {
  std::size_t align = static_cast<std::size_t>(a);
  void* p = std::aligned_alloc(align, (n + align - 1) / align * align);
  if (!p) std::abort();
  Count(p);
  return p;
}
void Give(void* p) {
  if (!p) return;
  g_live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

// Every form of new and delete that the library may call, so each pair meets here.
void* operator new(std::size_t n) { return Take(n); }
void* operator new[](std::size_t n) { return Take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
void* operator new(std::size_t n, std::align_val_t a) { return TakeAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return TakeAligned(n, a); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Give(p); }

namespace {

class MemUnit : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<MemUnit>& c) {
    c.Field("label", &MemUnit::label);
    c.Field("weights", &MemUnit::weights);
  }
  std::string label;
  std::vector<float> weights;
};
DINO_COMPONENT(MemUnit)

// About `bytes` of root objects with the shortest distinct names.
std::string TinyObjects(std::size_t bytes) {
  std::string s = "{\"objects\":[";
  for (int i = 0; s.size() < bytes; ++i) s += (i ? ",{\"name\":\"" : "{\"name\":\"") + std::to_string(i) + "\"}";
  return s + "]}";
}

// A root with a long name over chains of children 200 deep, each link short-named: every
// object's path starts with the long name.
std::string LongNamesDeep(std::size_t bytes) {
  std::string s = "{\"objects\":[{\"name\":\"" + std::string(4000, 'n') + "\",\"children\":[";
  std::string close;
  for (int chain = 0; s.size() + close.size() < bytes; ++chain) {
    s += chain ? ",{\"name\":\"c" + std::to_string(chain) + "\"" : "{\"name\":\"c0\"";
    std::string tail = "}";
    for (int d = 0; d < 200 && s.size() < bytes; ++d) {
      s += ",\"children\":[{\"name\":\"d\"";
      tail += "]}";
    }
    s += tail;
  }
  return s + "]}]}";
}

// One object whose label is one long string.
std::string LongString(std::size_t bytes) {
  return "{\"objects\":[{\"name\":\"a\",\"components\":[{\"type\":\"MemUnit\",\"fields\":{\"label\":\"" +
         std::string(bytes, 's') + "\"}}]}]}";
}

// Objects each with a number list of 60,000 one-digit values (below the list limit).
std::string NumberLists(std::size_t bytes) {
  std::string list = "[0";
  for (int i = 1; i < 60000; ++i) list += ",0";
  list += "]";
  std::string s = "{\"objects\":[";
  for (int i = 0;; ++i) {
    std::string one = (i ? "," : "") + std::string("{\"name\":\"") + std::to_string(i) +
                      "\",\"components\":[{\"type\":\"MemUnit\",\"fields\":{\"weights\":" + list + "}}]}";
    if (s.size() + one.size() + 2 > bytes) break;
    s += one;
  }
  return s + "]}";
}

constexpr std::size_t kLimit = 16u << 20;

// Prepare alone (reading and checking), or with Build (creating the objects), as a scene load.
void Measure(benchmark::State& state, const std::string& text, bool build) {
  rt::Log::SetEcho(false);
  rt::Engine engine;
  std::size_t worst = 0;
  for (auto _ : state) {
    engine.UnloadAll();
    std::size_t base = g_live.load();
    g_peak.store(base);
    auto source = rt::JsonSceneSource::FromText(engine, text, "bench.json");
    if (build) {
      if (!engine.LoadSceneNow("Bench", source)) state.SkipWithError(engine.lastLoadError().c_str());
    } else {
      std::string error = source.Prepare();
      if (!error.empty()) state.SkipWithError(error.substr(0, 200).c_str());
    }
    worst = std::max(worst, g_peak.load() - base);
  }
  state.counters["file_bytes"] = static_cast<double>(text.size());
  state.counters["peak_per_byte"] = static_cast<double>(worst) / static_cast<double>(text.size());
}

// The 1,000-object scene of bench/scene_bench.cpp.
void BM_Mem_UnitsPrepare(benchmark::State& s) { Measure(s, scenebench::SceneText(), false); }
void BM_Mem_UnitsLoad(benchmark::State& s) { Measure(s, scenebench::SceneText(), true); }
void BM_Mem_TinyObjects(benchmark::State& s) { Measure(s, TinyObjects(s.range(0)), false); }
void BM_Mem_LongNamesDeep(benchmark::State& s) { Measure(s, LongNamesDeep(s.range(0)), false); }
void BM_Mem_LongString(benchmark::State& s) { Measure(s, LongString(s.range(0)), false); }
void BM_Mem_NumberLists(benchmark::State& s) { Measure(s, NumberLists(s.range(0)), false); }

BENCHMARK(BM_Mem_UnitsPrepare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mem_UnitsLoad)->Unit(benchmark::kMillisecond);
// The worst cases at 1 MB and just under the file-size limit.
BENCHMARK(BM_Mem_TinyObjects)->Arg(1 << 20)->Arg(kLimit - 1024)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Mem_LongNamesDeep)->Arg(1 << 20)->Arg(kLimit - 1024)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Mem_LongString)->Arg(1 << 20)->Arg(kLimit - 1024)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Mem_NumberLists)->Arg(1 << 20)->Arg(kLimit - 1024)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
