// Ray casts into a world of 10,000 colliders (goal: 5 us median for a closest hit).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace {

struct Ray {
  rt::Vector3 from, to;
};

// 10,000 colliders (boxes and spheres, half and half) 5 m apart over 500 m by 500 m, and
// shots from a hunter's height across the field.
struct Field {
  rt::Engine engine;
  rt::PhysicsWorld* world;
  std::vector<Ray> rays;
  Field() {
    rt::Log::SetEcho(false);
    rt::GameHost::InstallServices(engine);
    world = engine.GetService<rt::PhysicsWorld>();
    rt::Random::Seed(1);
    for (int i = 0; i < 100; ++i)
      for (int j = 0; j < 100; ++j) {
        rt::Object* o = engine.CreateObject("c");
        o->transform().SetPosition({i * 5.0f + rt::Random::Range(-1.0f, 1.0f), rt::Random::Range(0.0f, 2.0f),
                                    j * 5.0f + rt::Random::Range(-1.0f, 1.0f)});
        if ((i + j) % 2) o->AddComponent<rt::BoxCollider>()->size = {1, 2, 1};
        else o->AddComponent<rt::SphereCollider>()->radius = 0.6f;
      }
    world->SyncTransforms();
    for (int k = 0; k < 1024; ++k) {
      rt::Vector3 from{rt::Random::Range(0.0f, 500.0f), 1.6f, -5};
      rt::Vector3 to{rt::Random::Range(0.0f, 500.0f), rt::Random::Range(0.0f, 2.0f), 505};
      rays.push_back({from, to});
    }
  }
};

Field& TheField() {
  static Field f;
  return f;
}

void BM_RaycastClosest_10kColliders(benchmark::State& state) {
  Field& f = TheField();
  std::size_t k = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = f.rays[k++ & 1023];
    rt::RaycastHit hit;
    hits += f.world->Raycast(r.from, r.to - r.from, 600, &hit);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastClosest_10kColliders);

// A sniper's shot: every collider along a 100 m segment.
void BM_RaycastAll100m_10kColliders(benchmark::State& state) {
  Field& f = TheField();
  std::size_t k = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = f.rays[k++ & 1023];
    rt::Vector3 to = r.from + (r.to - r.from).normalized() * 100;
    auto all = f.world->RaycastAll(r.from, to);
    hits += all.size();
    benchmark::DoNotOptimize(all);
  }
  state.counters["hits_per_ray"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll100m_10kColliders);

// The same closest shot in a frame in which something moved (a full refresh first).
void BM_RaycastAfterAMove_10kColliders(benchmark::State& state) {
  Field& f = TheField();
  rt::Object* mover = f.engine.CreateObject("mover");
  mover->AddComponent<rt::SphereCollider>();
  std::size_t k = 0;
  for (auto _ : state) {
    mover->transform().SetPosition({static_cast<float>(k & 511), 50, 0});
    const Ray& r = f.rays[k++ & 1023];
    rt::RaycastHit hit;
    benchmark::DoNotOptimize(f.world->Raycast(r.from, r.to - r.from, 600, &hit));
  }
  rt::Destroy(mover);
  f.engine.Frame(0);
}
BENCHMARK(BM_RaycastAfterAMove_10kColliders);

}  // namespace
