// The standing wolf: stands where the scene put it until the player's first shot, then,
// `waittime` seconds later, runs straight at the player and bites.
#pragma once
#include <string>

#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

// Fields keep the order of the creature's design; access changes along the way.
class Wolf_Idle : public rt::Behaviour {
 public:
  float waittime = 4;  // seconds from hearing the shot to the charge
  float runSpeed = 3;  // running speed at the player
 private:
  float rotationSpeed = 3;  // turn blend per second
 public:
  rt::Transform* myTransform = nullptr;  // the wolf: moved, snapped, animated; carries the collider
  rt::Transform* player = nullptr;

 private:
  float distance = 0;         // to the player, measured before the step
  float attacknumber = 1;     // the charge runs while it is 1; never changed
  std::string transformname;  // the wolf's identity for the death test
  bool death = false;
  bool animstate = true;    // the death branch may still run
  bool attackmode = false;  // charging; never cleared
 public:
  rt::SoundClip* deathsound = nullptr;

  void Awake() override;
  void Update() override;

  rt::Routine Waitlook();

  static void Reflect(rt::ClassBuilder<Wolf_Idle>& c);

 private:
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
  rt::TerrainCell ground_;                    // the ground cell it stands over
};
