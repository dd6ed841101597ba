// The walking boar: walks its four-waypoint route, grazing and biting at the waypoints, until a body hit on its name kills it.
#pragma once
#include <string>

#include "creatures/walker.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

// Fields keep the order of the creature's design; access changes along the way.
class BoarController_Walk : public rt::Behaviour {
 public:
  // The shared walker and its route read and step the fields, private ones included.
  template <class C>
  friend void creatures::WalkOwnRoute(C&, rt::ClipPlayer*, const creatures::RoutePlan&);
  template <class C>
  friend void creatures::WalkerFrame(C&, const creatures::WalkerPlan&);

  float moveSpeed = 3;
 private:
  float rotationSpeed = 3;
 public:
  rt::Transform* starttarget = nullptr;
  rt::Transform* target2 = nullptr;
  rt::Transform* target3 = nullptr;
  rt::Transform* target4 = nullptr;
  rt::Transform* myTransform = nullptr;  // the creature: moved, snapped and animated
  rt::Transform* player = nullptr;       // not used
 private:
  float distance = 0;
  bool starttar = true;
  float number = 0;
  std::string transformname;  // dies when the last body hit bears this name
  bool death = false;
  bool animstate = true;
 public:
  rt::SoundClip* deathsound = nullptr;

  void Awake() override;
  void Update() override;

  rt::Routine Waitone(float waitTime);
  rt::Routine Waittwo(float waitTime);
  rt::Routine Waitthree(float waitTime);
  rt::Routine Waitfour(float waitTime);

  static void Reflect(rt::ClassBuilder<BoarController_Walk>& c);
 private:
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
  rt::TerrainCell ground_;  // the ground cell it stands over
};
