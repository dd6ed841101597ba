// What the engine's memory promises on every processor it is built for (x86-64, ARM64): the
// alignment of pooled objects and components, through fresh blocks and reused ones, and the
// size of a short routine's frame.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/anim/clip_player.h"
#include "platform/core/detail/block_pool.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace {

struct Plain : rt::Behaviour {
  int value = 0;
};

// A creature's short routine: a field set, a wait, a field set.
struct Pausing : rt::Behaviour {
  bool looking = false, running = false;
  rt::Routine Waitlook() {
    looking = true;
    co_await rt::WaitForSeconds(3.0f);
    running = true;
  }
};

bool AlignedTo(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

TEST(Layout, PooledObjectsAndComponentsKeepTheirAlignment) {
  static_assert(alignof(rt::Object) == 64 && alignof(rt::ClipPlayer) == 64);
  rt::Engine engine;
  std::vector<rt::Object*> objects;
  // Fresh blocks, then blocks given back and taken again (the pools' free lists).
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 300; ++i) {
      rt::Object* o = engine.CreateObject("o" + std::to_string(i));
      objects.push_back(o);
      EXPECT_TRUE(AlignedTo(o, alignof(rt::Object))) << "object " << i << " round " << round;
      auto* clips = o->AddComponent<rt::ClipPlayer>();
      EXPECT_TRUE(AlignedTo(clips, alignof(rt::ClipPlayer))) << "clip player " << i << " round " << round;
      auto* plain = o->AddComponent<Plain>();
      EXPECT_TRUE(AlignedTo(plain, alignof(std::max_align_t))) << "component " << i << " round " << round;
    }
    for (std::size_t i = 0; i < objects.size(); i += 2) engine.Destroy(objects[i]);
    engine.Frame(0.02f);  // the destroys happen at the frame's end
    objects.clear();
  }
}

// A herd starts such routines by the thousand a frame; each frame of one is a single cache line
// (its promise is eight bytes), so a start and an end touch one line of the routines' pool.
TEST(Layout, AShortRoutinesFrameIsOneCacheLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under the address sanitizer frames come from the heap";
#else
  rt::Engine engine;
  auto* pausing = engine.CreateObject("stag")->AddComponent<Pausing>();
  engine.Frame(0.02f);
  // One free block on top of each size class up to a line: the frame takes the top block of
  // its class, so the class whose top block has changed is the frame's.
  rt::BlockPool& pool = rt::BlockPool::Routines();
  constexpr std::size_t kClasses = 64 / rt::BlockPool::kGrain;
  void* top[kClasses];
  for (std::size_t i = 0; i < kClasses; ++i) top[i] = pool.Take((i + 1) * rt::BlockPool::kGrain);
  for (std::size_t i = 0; i < kClasses; ++i) pool.Give(top[i], (i + 1) * rt::BlockPool::kGrain);
  pausing->StartRoutine(pausing->Waitlook());
  int taken = 0;
  for (std::size_t i = 0; i < kClasses; ++i) {
    void* now = pool.Take((i + 1) * rt::BlockPool::kGrain);
    if (now != top[i]) ++taken;
    pool.Give(now, (i + 1) * rt::BlockPool::kGrain);
  }
  EXPECT_EQ(taken, 1) << "the routine's frame is larger than a cache line";
  EXPECT_TRUE(pausing->looking);
#endif
}

}  // namespace
