// The animation service: model loading at install and the once-a-frame clip update.
#include "platform/anim/animation_service.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/anim/clip_player.h"
#include "platform/anim/model.h"
#include "platform/core/log.h"

namespace rt {

AnimationService::AnimationService(Engine& engine) : engine_(engine) {
  if (!engine.assetsDir().empty()) {
    std::filesystem::path dir = std::filesystem::path(engine.assetsDir()) / "models";
    if (std::filesystem::is_directory(dir)) LoadModels(dir.string());
  }
}
DINO_SERVICE(AnimationService, 40)

int AnimationService::LoadModels(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  if (ec) {
    Log::Error("cannot read the models folder " + dir + ": " + ec.message());
    return 0;
  }
  std::sort(files.begin(), files.end());  // the same order, and the same log, everywhere
  int loaded = 0;
  for (const auto& f : files) {
    auto model = std::make_unique<Model>();
    std::string error;
    if (!LoadModelFile(f.string(), *model, &error)) {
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

void AnimationService::Advance(float dt) {
  for (ClipPlayer* p : players_) p->Advance(dt);
}

void AnimationService::OnRender() { Advance(engine_.deltaTime()); }

void AnimationService::OnObjectsDestroyed() {
  // Parts may be among the freed objects: find them again before the next pose.
  for (ClipPlayer* p : players_) p->Rebind();
}

}  // namespace rt
