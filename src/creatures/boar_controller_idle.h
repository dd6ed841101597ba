// The standing boar: bites at the ground every frame until a body hit on its name kills it.
#pragma once
#include <string>

#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

class BoarController_Idle : public rt::Behaviour {
 public:
  rt::Transform* myTransform = nullptr;  // always this controller's own transform
  rt::Transform* player = nullptr;       // not used
 private:
  std::string transformname;
  bool death = false;
  bool animstate = true;

 public:
  rt::SoundClip* deathsound = nullptr;

  void Awake() override;
  void Update() override;

  static void Reflect(rt::ClassBuilder<BoarController_Idle>& c);

 private:
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
  rt::TerrainCell ground_;                    // the ground cell it stands over
};
