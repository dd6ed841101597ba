// The snow bear: walks its four-waypoint route; once the player has fired and is within
// 50.0 it stands 2 s, then chases and bites the player; a body hit on its name kills it.
#pragma once
#include <string>

#include "creatures/route.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

// Fields keep the order of the creature's design; access changes along the way.
class Bear_Controller_Snow : public rt::Behaviour {
 public:
  // The shared route reads and steps the route fields, private ones included.
  template <class C>
  friend void creatures::WalkOwnRoute(C&, rt::ClipPlayer*, const creatures::RoutePlan&);

  float moveSpeed = 3;  // walking speed on the route
  float runSpeed = 3;   // running speed at the player
 private:
  float rotationSpeed = 3;  // turn blend per second
 public:
  rt::Transform* starttarget = nullptr;  // the route starts and closes here
  rt::Transform* target2 = nullptr;
  rt::Transform* target3 = nullptr;
  rt::Transform* target4 = nullptr;
  rt::Transform* myTransform = nullptr;  // the bear: moved, snapped, animated; carries the collider
  rt::Transform* player = nullptr;
 private:
  float distance = 0;        // to the current target, measured before the step
  bool starttar = true;      // the first leg is still to walk
  float number = 0;          // route step 1..4 (0: first leg, or the pause after it)
  std::string transformname; // the bear's identity for the death test
  bool bulletfire = false;   // the look pause has started; the route is over
  bool death = false;
  bool animstate = true;     // the death branch may still run
  bool runmode = false;      // charging; never cleared
 public:
  rt::SoundClip* deathsound = nullptr;
 private:
  float playerdistance = 0;  // from this object to the player, every frame

 public:
  void Awake() override;
  void Update() override;

  rt::Routine Waitlook();
  rt::Routine Waitone(float waitTime);
  rt::Routine Waittwo(float waitTime);
  rt::Routine Waitthree(float waitTime);
  rt::Routine Waitfour(float waitTime);

  static void Reflect(rt::ClassBuilder<Bear_Controller_Snow>& c);
 private:
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
  rt::TerrainCell ground_;  // the ground cell it stands over
};
