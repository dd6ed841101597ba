// The wandering bear that charges: tours the tagged waypoints; once the player has fired and
// is within 50.0 it runs at the player and bites while within 5.0.
#pragma once

#include "creatures/wandering_bear.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"

class BearEnemy1 : public creatures::WanderingBear {
 public:
  float runspeed = 3;  // running speed at the player
  rt::SoundClip* deathsound = nullptr;

  BearEnemy1();
  void Update() override;

  static void Reflect(rt::ClassBuilder<BearEnemy1>& c);
};
