// The animation service: loads the models of assets/models when installed and, once a frame
// after the late callbacks, moves every enabled clip player on by the scaled frame time. It
// describes the posed models to the renderer (look/model_look.h).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/assets/asset_reader.h"
#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/look/look_source.h"
#include "platform/look/model_look.h"

namespace rt {

class Engine;

class ClipPlayer;

class AnimationService : public Service, public LookSource<ModelsLook> {
 public:
  explicit AnimationService(Engine& engine);

  // Loads every models/*.json the assets' manifest lists as a Model asset named after its
  // file stem; a bad file is logged and skipped. Returns how many loaded.
  int LoadModels(const AssetReader& assets);
  // Advances every enabled clip player by `dt` seconds (OnRender does it with the frame time).
  void Advance(float dt);
  std::size_t playerCount() const { return players_.size(); }
  // The enabled clip players, in no particular order (the renderer draws their models).
  const std::vector<ClipPlayer*>& players() const { return players_; }
  // The models of the enabled clip players on active objects, each with its parts as posed now.
  void Describe(ModelsLook& look) const override;

  void OnRender() override;
  void OnObjectsDestroyed() override;

 private:
  friend class ClipPlayer;
  void Add(ClipPlayer& p);
  void Remove(ClipPlayer& p);
  Engine& engine_;
  std::vector<ClipPlayer*> players_;
};

}  // namespace rt
