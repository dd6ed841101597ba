// The lion: walks its four-waypoint route, stands 2 s at the player's first shot, then runs
// its two attack points and chases and claws the player; a body hit on its name kills it.
#pragma once
#include <string>

#include "creatures/route.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"

// Fields keep the order of the creature's design; access changes along the way.
class LionController : public rt::Behaviour {
 public:
  // The shared route reads and steps the route fields, private ones included.
  template <class C>
  friend void creatures::WalkOwnRoute(C&, rt::ClipPlayer*, const creatures::RoutePlan&);

  float moveSpeed = 3;  // walking speed on the route
  float runSpeed = 3;   // running speed on the attack points and at the player
 private:
  float rotationSpeed = 3;  // turn blend per second
 public:
  rt::Transform* starttarget = nullptr;  // the route starts and closes here
  rt::Transform* target2 = nullptr;
  rt::Transform* target3 = nullptr;
  rt::Transform* target4 = nullptr;
  rt::Transform* myTransform = nullptr;  // the lion: moved, animated; carries the collider
  rt::Transform* player = nullptr;       // the last target of the charge
 private:
  float distance = 0;        // to the current target, measured before the step
  bool starttar = true;      // the first leg is still to walk
  float number = 0;          // route step 1..4 (0: first leg, or the pause after it)
  float attacknumber = 1;    // attack step: 1, 2 the attack points, 3 the player
  std::string transformname; // the lion's identity for the death test
  bool bulletfire = false;   // heard the shot: never walks its route again
  bool death = false;
  bool animstate = true;     // the death branch may still run
  bool attackmode = false;   // charging; never cleared
 public:
  rt::Transform* attackpoint1 = nullptr;
  rt::Transform* attackpoint2 = nullptr;
  rt::SoundClip* deathsound = nullptr;
  float attackdistance = 0;  // reach of the claws; 0 (unset) never claws

  void Awake() override;
  void Update() override;

  rt::Routine Waitlook();
  rt::Routine Waitone(float waitTime);
  rt::Routine Waittwo(float waitTime);
  rt::Routine Waitthree(float waitTime);
  rt::Routine Waitfour(float waitTime);

  static void Reflect(rt::ClassBuilder<LionController>& c);

 private:
  void AttackRoute(rt::ClipPlayer* clips);
 private:
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
};
