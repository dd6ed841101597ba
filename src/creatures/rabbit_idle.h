// The sitting rabbit: stays where the scene put it, idling, until a body hit on its name
// kills it. It is not snapped to the ground.
#pragma once
#include <string>

#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"

class Rabbit_Idle : public rt::Behaviour {
 public:
  rt::Transform* Myself = nullptr;  // the body: animated, its collider switched off at death
 private:
  std::string objname;  // this object's name
  bool animstatus = true;
  bool death = false;

 public:
  rt::SoundClip* deathsound = nullptr;

  void Awake() override;
  void Update() override;

  static void Reflect(rt::ClassBuilder<Rabbit_Idle>& c);

 private:
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
};
