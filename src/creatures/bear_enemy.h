// The wandering bear: tours the tagged waypoints; once the player has fired and is within
// 80.0 it runs to two tagged attack points and then at the player, whose hunt its bite ends
// 2 s later unless the bear is dead by then. Its death counts no kill.
#pragma once

#include "creatures/wandering_bear.h"
#include "platform/anim/clip_player.h"
#include "platform/core/runtime.h"

class BearEnemy : public creatures::WanderingBear {
 public:
  BearEnemy();
  void Awake() override;
  void Update() override;
  // 2 s after a bite: a bear still alive ends the hunt as a loss and stops time.
  rt::Routine waitfordeath();

  static void Reflect(rt::ClassBuilder<BearEnemy>& c);

 private:
  void RunToAttackPoint(rt::ClipPlayer* clips);

  bool playertarget = false;     // both attack points reached: now for the player
  int attackpoint = 0;           // number of the attack tag run to
  bool runattack1 = true;        // the first attack point is still to pick
  bool runattack2 = false;       // the second attack point is to pick
  rt::Vector3 attackposition{};  // where the current attack point stands
  int point = 0;                 // attack step: 0 none, 1 first point, 2 second point
};
