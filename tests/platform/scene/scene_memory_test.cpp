// The memory a scene file costs to read: every allocation of this test program is counted, and
// hostile files (long names over deep chains, many tiny objects, long lists) must stay within
// 20 bytes of heap per byte of file while they are prepared.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/scene/scene_file.h"

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Take(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) std::abort();  // a test that runs out of memory has failed anyway
  const std::size_t now = g_live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  std::size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void Give(void* p) {
  if (!p) return;
  g_live.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

// Every form of new and delete that the library may call, so each pair meets here.
void* operator new(std::size_t n) { return Take(n); }
void* operator new[](std::size_t n) { return Take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }

namespace {

class MemoryProbe : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<MemoryProbe>& c) {
    c.Field("weights", &MemoryProbe::weights);
    c.Field("goal", &MemoryProbe::goal);
  }
  std::vector<float> weights;
  rt::Transform* goal = nullptr;
};
DINO_COMPONENT(MemoryProbe)

// Peak heap bytes, above what was live before, of preparing `text`, per byte of it.
double PreparePeakPerByte(const std::string& text) {
  rt::Log::SetEcho(false);
  rt::Engine engine;
  const std::size_t base = g_live.load();
  g_peak.store(base);
  {
    auto source = rt::JsonSceneSource::FromText(engine, text, "hostile.json");
    std::string error = source.Prepare();
    EXPECT_EQ(error, "");
  }
  return static_cast<double>(g_peak.load() - base) / static_cast<double>(text.size());
}

TEST(SceneMemory, HostileFilesStayWithinTwentyBytesPerByte) {
  // A 4,000-letter root name over chains of children 200 deep: every path begins with it.
  std::string deep = "{\"objects\":[{\"name\":\"" + std::string(4000, 'n') + "\",\"children\":[";
  for (int chain = 0; chain < 150; ++chain) {
    deep += (chain ? ",{\"name\":\"c" : "{\"name\":\"c") + std::to_string(chain) + "\"";
    for (int d = 0; d < 200; ++d) deep += ",\"children\":[{\"name\":\"d\"";
    for (int d = 0; d < 200; ++d) deep += "}]";
    deep += "}";
  }
  deep += "]}]}";
  // Many root objects with the shortest names.
  std::string tiny = "{\"objects\":[";
  for (int i = 0; i < 60000; ++i) tiny += (i ? ",{\"name\":\"" : "{\"name\":\"") + std::to_string(i) + "\"}";
  tiny += "]}";
  // Long lists of one-digit numbers.
  std::string lists = "{\"objects\":[";
  for (int i = 0; i < 8; ++i) {
    lists += (i ? ",{\"name\":\"" : "{\"name\":\"") + std::to_string(i) +
             "\",\"components\":[{\"type\":\"MemoryProbe\",\"fields\":{\"weights\":[0";
    for (int k = 1; k < 60000; ++k) lists += ",0";
    lists += "]}}]}";
  }
  lists += "]}";
  for (const std::string* text : {&deep, &tiny, &lists}) EXPECT_LE(PreparePeakPerByte(*text), 20.0) << text->size();
}

}  // namespace
