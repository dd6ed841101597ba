// The walking wolf: walks its four-waypoint route whatever the player does, until a body
// hit on its name kills it.
#pragma once
#include <string>

#include "creatures/walker.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

// Fields keep the order of the creature's design; access changes along the way.
class Wolf_Controller_New : public rt::Behaviour {
 public:
  // The shared walker and its route read and step the fields, private ones included.
  template <class C>
  friend void creatures::WalkOwnRoute(C&, rt::ClipPlayer*, const creatures::RoutePlan&);
  template <class C>
  friend void creatures::WalkerFrame(C&, const creatures::WalkerPlan&);

  float moveSpeed = 3;  // walking speed on the route
 private:
  float rotationSpeed = 3;  // turn blend per second
 public:
  rt::Transform* starttarget = nullptr;  // the route starts and closes here
  rt::Transform* target2 = nullptr;
  rt::Transform* target3 = nullptr;
  rt::Transform* target4 = nullptr;
  rt::Transform* myTransform = nullptr;  // the wolf: moved, snapped, animated; carries the collider
  rt::Transform* player = nullptr;       // not used by this wolf
 private:
  float distance = 0;        // to the current target, measured before the step
  bool starttar = true;      // the first leg is still to walk
  float number = 0;          // route step 1..4 (0: first leg, or the pause after it)
  std::string transformname; // the wolf's identity for the death test
  bool death = false;
  bool animstate = true;     // the death branch may still run
 public:
  rt::SoundClip* deathsound = nullptr;

  void Awake() override;
  void Update() override;

  rt::Routine Waitone(float waitTime);
  rt::Routine Waittwo(float waitTime);
  rt::Routine Waitthree(float waitTime);
  rt::Routine Waitfour(float waitTime);

  static void Reflect(rt::ClassBuilder<Wolf_Controller_New>& c);
 private:
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
  rt::TerrainCell ground_;  // the ground cell it stands over
};
