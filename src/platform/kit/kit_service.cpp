// The kit's service: the rifle profiles, the bullets in flight and the strikes kept for the screen.
#include "platform/kit/kit_service.h"
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/assets/asset_reader.h"
#include "platform/kit/bullet.h"
#include "platform/kit/rifle_profile.h"
#include "platform/physics/physics_world.h"

KitService::KitService(rt::Engine& engine) : LookSource(engine), engine_(engine) {
  const rt::AssetReader assets(engine.assetsDir());
  if (assets.empty()) return;
  if (assets.Exists("config/rifles.json")) LoadRifles(assets.PathOf("config/rifles.json"));
  else rt::Log::Warning("no rifle profiles at " + assets.PathOf("config/rifles.json"));
}
DINO_SERVICE(KitService)

KitService& KitService::Of(rt::Engine& engine) {
  if (auto* k = engine.GetService<KitService>()) return *k;
  rt::PhysicsWorld::Of(engine);  // the world steps first
  return *engine.AddService<KitService>(engine);
}

// Every world is an engine's: the kit may add its services to it.
KitService& KitService::Of(rt::World& world) { return Of(static_cast<rt::Engine&>(world)); }

bool KitService::LoadRifles(const std::string& path) {
  std::vector<std::unique_ptr<RifleProfile>> rifles;
  std::string error;
  if (!LoadRifleProfilesFile(path, rifles, &error)) {
    rt::Log::Error("rifle profiles refused: " + error);
    return false;
  }
  for (auto& r : rifles) engine_.AddAsset(std::move(r));
  return true;
}

void KitService::NoteStrike(const rt::RaycastHit& hit, bool onReceiver) {
  if (strikes_.size() == kStrikesKept) strikes_.erase(strikes_.begin());
  strikes_.push_back({hit.point, hit.normal, onReceiver, engine_.time(), ++strikeCount_});
}

void KitService::StepBullets(float dt) {
  // A strike may fire or end other bullets: step those present now that still fly.
  std::vector<AS_Bullet*> now = bullets_;
  for (AS_Bullet* b : now)
    if (std::find(bullets_.begin(), bullets_.end(), b) != bullets_.end()) b->Step(dt);
}
