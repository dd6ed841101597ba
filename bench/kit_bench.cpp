// Bullet flight speed: one bullet's 300 m flight through a world of 10,000 colliders (trees
// and rocks beside its lane, a few creatures' zones on it), as the kit flies it each physics step.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/kit/bullet.h"
#include "platform/kit/hit_receiver.h"
#include "platform/kit/kit_service.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/prefs.h"

namespace {

constexpr int kColliders = 10000;

struct Range {
  rt::MemoryPrefStore prefs;
  rt::Engine engine;
  rt::PhysicsWorld* world;
  AS_Bullet* bullet;
  Range() {
    rt::Log::SetEcho(false);
    rt::Prefs::SetStore(&prefs);
    world = &rt::PhysicsWorld::Of(engine);
    KitService::Of(engine);
    rt::Random::Seed(7);
    int placed = 0;
    // Scenery over a square kilometre, clear of a 3 m lane along +z where the bullet flies.
    while (placed < kColliders - 5) {
      float x = rt::Random::Range(-500.0f, 500.0f), z = rt::Random::Range(-200.0f, 800.0f);
      if (std::abs(x) < 3) continue;
      rt::Object* o = engine.CreateObject("Tree");
      o->transform().SetPosition({x, 4, z});
      o->AddComponent<rt::BoxCollider>()->size = {1, 8, 1};
      ++placed;
    }
    // Five creature zones along the lane: the bullet hands each its hit and flies on.
    for (int i = 0; i < 5; ++i) {
      rt::Object* zone = engine.CreateObject("Zone");
      zone->transform().SetPosition({0, 1.5f, 40.0f + 50.0f * static_cast<float>(i)});
      zone->AddComponent<rt::BoxCollider>()->size = {1, 1, 2};
      zone->AddComponent<AS_BulletHiter>();
    }
    bullet = engine.CreateObject("Bullet")->AddComponent<AS_Bullet>();
    bullet->MaxRange = 300;
    bullet->LifeTime = 10;
    world->SyncTransforms();
  }
  ~Range() { rt::Prefs::SetStore(nullptr); }
};

void BM_BulletFlight300m(benchmark::State& state) {
  Range r;
  int steps = 0, strikes = 0;
  for (auto _ : state) {
    // The bullet writes no transform while it flies, so the world stays as its last refresh
    // left it (as after the physics world's own step) and the flight's cost is the bullet's.
    r.bullet->Launch({0, 1.6f, 0}, {0, 0.002f, 1}, 800);
    r.bullet->Strikes = 0;
    steps = 0;
    while (r.bullet->Step(rt::Engine::kFixedStep)) ++steps;
    strikes = r.bullet->Strikes;
    benchmark::DoNotOptimize(r.bullet->position());
  }
  state.counters["steps"] = steps + 1;
  state.counters["strikes"] = strikes;
  state.counters["metres"] = r.bullet->Travelled;
}
BENCHMARK(BM_BulletFlight300m)->Unit(benchmark::kMicrosecond);

}  // namespace
