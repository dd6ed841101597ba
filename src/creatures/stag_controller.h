// The stag: walks its four-waypoint route with a pause at each, looks up for 3 s at the
// player's first shot and then runs off along its flee route; dies by a head or body hit.
#pragma once
#include <string>

#include "creatures/route.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

class Hit_Body;
class Hit_Head;

// Fields keep the order of the creature's design; access changes along the way.
class Stag_Controller : public rt::Behaviour {
 public:
  // The shared route reads and steps the route fields, private ones included.
  template <class C>
  friend void creatures::WalkOwnRoute(C&, rt::ClipPlayer*, const creatures::RoutePlan&);

  float moveSpeed = 3;  // walking speed on the route, units per second
  float runSpeed = 3;   // running speed on the flee route
 private:
  float rotationSpeed = 3;  // turn blend per second
 public:
  rt::Transform* starttarget = nullptr;  // the route starts and closes here
  rt::Transform* target2 = nullptr;
  rt::Transform* target3 = nullptr;
  rt::Transform* target4 = nullptr;
  rt::Transform* myTransform = nullptr;  // the creature: moved, snapped and animated
  rt::Transform* player = nullptr;       // not used by this stag
 private:
  float distance = 0;      // to the current target, measured before the step
  bool starttar = true;    // the first leg is still to walk
  float number = 0;        // route step 1..4 (0: first leg, or the pause after it)
  float runnumber = 1;     // flee step 1..3
  std::string transformname;
  bool bulletfire = false;  // heard the shot: never walks its route again
  bool death = false;
  bool animstate = true;    // the death branch may still run
  bool runmode = false;     // fleeing; never cleared
 public:
  rt::Transform* runpoint1 = nullptr;
  rt::Transform* runpoint2 = nullptr;
  rt::Transform* runpoint3 = nullptr;  // the stag stays here once it has fled
  rt::SoundClip* deathsound = nullptr;
  Hit_Body* bodyhit = nullptr;
  Hit_Head* headhit = nullptr;
  bool headshoot = false;  // copies of the zones' flags, taken every frame
  bool bodyshoot = false;

  void Awake() override;
  void Update() override;

  rt::Routine Waitlook();
  rt::Routine Waitone(float waitTime);
  rt::Routine Waittwo(float waitTime);
  rt::Routine Waitthree(float waitTime);
  rt::Routine Waitfour(float waitTime);

  static void Reflect(rt::ClassBuilder<Stag_Controller>& c);

 private:
  void Flee(rt::ClipPlayer* clips);
 private:
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
  rt::TerrainCell ground_;  // the ground cell it stands over
};
