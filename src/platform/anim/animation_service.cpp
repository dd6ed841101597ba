// The animation service: model loading at install and the once-a-frame clip update.
#include "platform/anim/animation_service.h"

#include <memory>
#include <vector>

#include "platform/anim/clip_player.h"
#include "platform/anim/model.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rt {

AnimationService::AnimationService(Engine& engine) : LookSource<ModelsLook>(engine), engine_(engine) {
  if (const AssetReader assets(engine.assetsDir()); !assets.empty()) LoadModels(assets);
}
DINO_SERVICE(AnimationService)

int AnimationService::LoadModels(const AssetReader& assets) {
  std::string why;
  const std::vector<std::string> files = assets.List("models", ".json", &why);  // sorted: the same log everywhere
  if (!why.empty()) {
    Log::Error("no models: " + why);
    return 0;
  }
  int loaded = 0;
  for (const auto& f : files) {
    auto model = std::make_unique<Model>();
    std::string error;
    if (!LoadModelFile(assets.PathOf(f), *model, &error)) {
      Log::Error("model refused: " + error);
      continue;
    }
    engine_.AddAsset(std::move(model));
    ++loaded;
  }
  return loaded;
}

void AnimationService::Add(ClipPlayer& p) {
  if (p.service_) return;
  p.service_ = this;
  p.slot_ = players_.size();
  players_.push_back(&p);
}

void AnimationService::Remove(ClipPlayer& p) {
  if (p.service_ != this) return;
  // Swap-remove: the order of players does not change any pose.
  ClipPlayer* last = players_.back();
  players_[p.slot_] = last;
  last->slot_ = p.slot_;
  players_.pop_back();
  p.service_ = nullptr;
}

void AnimationService::Describe(ModelsLook& look) const {
  look.models.clear();
  for (ClipPlayer* p : players_) {
    if (!p->model || !p->gameObject().activeInHierarchy()) continue;
    look.models.push_back({&p->transform(), p->model, &p->PartTransforms()});
  }
}

void AnimationService::Advance(float dt) {
  for (ClipPlayer* p : players_) p->Advance(dt);
}

void AnimationService::OnRender() { Advance(engine_.deltaTime()); }

void AnimationService::OnObjectsDestroyed() {
  // Parts may be among the freed objects: find them again before the next pose.
  for (ClipPlayer* p : players_) p->Rebind();
}

}  // namespace rt
