// The wandering bear: tours the tagged waypoints; once the player has fired and is within
// 80.0 it runs to two tagged attack points and then at the player, whose hunt its bite ends
// 2 s later unless the bear is dead by then. Its death counts no kill.
#pragma once
#include <string>

#include "creatures/tag_targets.h"
#include "platform/anim/clip_player.h"
#include "platform/core/runtime.h"

// Fields keep the order of the creature's design; access changes along the way.
class BearEnemy : public rt::Behaviour {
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
  bool playertarget = false;        // both attack points reached: now for the player
  int attackpoint = 0;              // number of the attack tag run to
  bool runattack1 = true;           // the first attack point is still to pick
  bool runattack2 = false;          // the second attack point is to pick
  rt::Vector3 attackposition{};     // where the current attack point stands
  int point = 0;                    // attack step: 0 none, 1 first point, 2 second point

 public:
  void Awake() override;
  void Update() override;
  // 2 s after a bite: a bear still alive ends the hunt as a loss and stops time.
  rt::Routine waitfordeath();

  static void Reflect(rt::ClassBuilder<BearEnemy>& c);

 private:
  void RunToAttackPoint(rt::ClipPlayer* clips);
 private:
  creatures::Tour tour() { return {path, way1, way2, way3, player, targetPosition}; }
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player
};
