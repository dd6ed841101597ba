// The wandering bear that charges: tours the tagged waypoints; once the player has fired and
// is within 50.0 it runs at the player and bites while within 5.0.
#pragma once
#include <string>

#include "creatures/tag_targets.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"

// Fields keep the order of the creature's design; access changes along the way.
class BearEnemy1 : public rt::Behaviour {
 public:
  rt::Transform* Myself = nullptr;  // the body: animated, collider off at death; distances from it
  float Speed = 3;                  // wandering speed
 private:
  rt::Vector3 targetPosition{};     // where it walks or runs; levelled to its own height
  rt::Object* player = nullptr;     // the waypoint walked to (found by tag), not the player
  int path = 0;                     // tour step: 0, 1, 2
  int way1 = 0;                     // waypoint picks, 1 to 3; way3 is also the first target
  int way2 = 0;
  int way3 = 0;
  std::string objname;              // this object's name, its identity for the death test
  bool animstatus = true;           // the death branch may still run
  bool death = false;
 public:
  rt::Transform* myplayer = nullptr;  // the player
 private:
  float distance = 0;               // from the body to the player, in frames after the shot
 public:
  float runspeed = 3;               // running speed at the player
  rt::SoundClip* deathsound = nullptr;

  void Awake() override;
  void Update() override;

  static void Reflect(rt::ClassBuilder<BearEnemy1>& c);
 private:
  creatures::Tour tour() { return {path, way1, way2, way3, player, targetPosition}; }
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
};
