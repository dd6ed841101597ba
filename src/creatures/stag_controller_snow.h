// The snow stag: hears the shot only while the player is within 25.0, keeps walking its
// route through a 4 s look pause, then runs off; tags its body at death.
#pragma once

#include "creatures/route.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

class Hit_Body;
class Hit_Head;

// Fields keep the order of the creature's design; access changes along the way.
class Stag_Controller_Snow : public rt::Behaviour {
 public:
  // The shared route reads and steps the route fields, private ones included.
  template <class C>
  friend void creatures::WalkOwnRoute(C&, rt::ClipPlayer*, const creatures::RoutePlan&);

  float moveSpeed = 3;
  float runSpeed = 3;
 private:
  float rotationSpeed = 3;
 public:
  rt::Transform* starttarget = nullptr;
  rt::Transform* target2 = nullptr;
  rt::Transform* target3 = nullptr;
  rt::Transform* target4 = nullptr;
  rt::Transform* myTransform = nullptr;  // the creature: moved, snapped and animated
  rt::Transform* player = nullptr;       // the stag listens only while the player is near
 private:
  float distance = 0;
  bool starttar = true;
  float number = 0;
  float runnumber = 1;
  bool bulletfire = false;  // look pause started (the route still runs)
  bool death = false;
  bool animstate = true;
  bool runmode = false;
 public:
  rt::Transform* runpoint1 = nullptr;
  rt::Transform* runpoint2 = nullptr;
  rt::Transform* runpoint3 = nullptr;
  rt::SoundClip* deathsound = nullptr;
 private:
  float playerdistance = 0;  // from this object to the player, every frame
 public:
  Hit_Body* bodyhit = nullptr;
  Hit_Head* headhit = nullptr;
  bool headshoot = false;
  bool bodyshoot = false;

  void Awake() override;
  void Update() override;

  rt::Routine Waitlook();
  rt::Routine Waitone(float waitTime);
  rt::Routine Waittwo(float waitTime);
  rt::Routine Waitthree(float waitTime);
  rt::Routine Waitfour(float waitTime);

  static void Reflect(rt::ClassBuilder<Stag_Controller_Snow>& c);

 private:
  void Flee(rt::ClipPlayer* clips);
 private:
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
  rt::TerrainCell ground_;  // the ground cell it stands over
};
