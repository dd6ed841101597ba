// The running rabbit: runs without a pause between the three tagged targets, in a cycle of
// picks drawn at creation, until a body hit on its name kills it.
#pragma once
#include <string>
#include <vector>

#include "creatures/tag_targets.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

// Fields keep the order of the creature's design; access changes along the way.
class Rabbit_Controller : public rt::Behaviour {
 public:
  rt::Transform* Myself = nullptr;            // the body: snapped, animated, collider off at death
  float Speed = 3;                            // running speed, units per second
  float runspeed = 3;                         // not used
  std::vector<rt::SoundClip*> footstepSound;  // not used
  rt::Vector3 targetPosition{};               // where it runs; levelled to its own height every frame
  int timethink = 0;                          // not used
 private:
  rt::Object* player = nullptr;  // the current target (found by tag)
  int path = 0;                  // which pick comes next: 0, 1 or 2
  int way1 = 0;                  // picks, 1 to 3; way3 is also the first target
  int way2 = 0;
  int way3 = 0;
  std::string objname;  // this object's name
  bool animstatus = true;
  bool death = false;

 public:
  rt::Transform* myplayer = nullptr;  // not used
  rt::Vector3 desiredPos{};           // not used
  rt::SoundClip* deathsound = nullptr;

  void Awake() override;
  void Update() override;
  // Waits 3 s and loses the hunt if the rabbit is still alive. Nothing in the game starts it.
  rt::Routine waitfordeath();

  static void Reflect(rt::ClassBuilder<Rabbit_Controller>& c);

 private:
  creatures::Tour tour() { return {path, way1, way2, way3, player, targetPosition}; }
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
  rt::TerrainCell ground_;                    // the ground cell it stands over
};
