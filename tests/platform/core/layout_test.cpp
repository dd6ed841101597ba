// What the engine's memory promises on every processor it is built for (x86-64, ARM64): the
// alignment of pooled objects and components, through fresh blocks and reused ones.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/anim/clip_player.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace {

struct Plain : rt::Behaviour {
  int value = 0;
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

}  // namespace
