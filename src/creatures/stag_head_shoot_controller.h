// The head-shot stag: walks its route from the second waypoint on, deaf to the shot; logs
// head shots and tags its body at death. Creating it sets the game running again.
#pragma once
#include <string>

#include "creatures/route_walker.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

class Hit_Body;
class Hit_Head;

// Fields keep the order of the creature's design; access changes along the way. Its route
// step counter and the four steps are the route walker's (creatures/route_walker.h).
class StagHeadShoot_Controller : public creatures::RouteSteps {
 public:
  StagHeadShoot_Controller() : RouteSteps(1) {}

  float moveSpeed = 3;

 private:
  float rotationSpeed = 3;

 public:
  rt::Transform* target1 = nullptr;  // first waypoint: reached only after target4
  rt::Transform* target2 = nullptr;
  rt::Transform* target3 = nullptr;
  rt::Transform* target4 = nullptr;
  rt::Transform* myTransform = nullptr;  // always this controller's own transform
 private:
  float distance = 0;
  std::string transformname;
  bool death = false;
  bool animstate = true;

 public:
  rt::SoundClip* deathsound = nullptr;
  Hit_Body* bodyhit = nullptr;
  Hit_Head* headhit = nullptr;
  bool headshoot = false;
  bool bodyshoot = false;

  void Awake() override;
  void Update() override;

  static void Reflect(rt::ClassBuilder<StagHeadShoot_Controller>& c);

 private:
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
  rt::TerrainCell ground_;                    // the ground cell it stands over
};
