// The charger: a route walker that stands still at the player's first shot, then charges
// through its attack points at the player (the lion and the wolf); a body hit on its name
// kills it.
#pragma once
#include <string>

#include "creatures/creature_death.h"
#include "creatures/route.h"
#include "creatures/route_walker.h"
#include "platform/anim/clip_player.h"
#include "platform/core/runtime.h"

namespace creatures {

class Charger : public RouteWalker {
 public:
  float runSpeed = 3;  // running speed on the attack points and at the player
  rt::Transform* attackpoint1 = nullptr;
  rt::Transform* attackpoint2 = nullptr;

  void Awake() override;

  // The look pause: from its start the route is over; `lookSeconds` of game time later the
  // charge begins.
  rt::Routine Waitlook();

 protected:
  explicit Charger(float lookSeconds) : lookSeconds_(lookSeconds) {}

  // The chargers' fields up to the second attack point, the look pause and the route's
  // steps, as the class `C`'s table; `C` adds its own fields after them.
  template <class C>
  static void ReflectCharger(rt::ClassBuilder<C>& c) {
    c.Field("moveSpeed", &Charger::moveSpeed, rt::ranges::kSpeed);
    c.Field("runSpeed", &Charger::runSpeed, rt::ranges::kSpeed);
    c.State("rotationSpeed", &Charger::rotationSpeed);
    c.Required("starttarget", &Charger::starttarget);
    c.Required("target2", &Charger::target2);
    c.Required("target3", &Charger::target3);
    c.Required("target4", &Charger::target4);
    c.Required("myTransform", &Charger::myTransform);
    c.Required("player", &Charger::player);
    c.State("distance", &Charger::distance);
    c.State("starttar", &Charger::starttar);
    c.State("number", &Charger::number);
    c.State("attacknumber", &Charger::attacknumber);
    c.State("transformname", &Charger::transformname);
    c.State("bulletfire", &Charger::bulletfire);
    c.State("death", &Charger::death);
    c.State("animstate", &Charger::animstate);
    c.State("attackmode", &Charger::attackmode);
    c.Required("attackpoint1", &Charger::attackpoint1);
    c.Required("attackpoint2", &Charger::attackpoint2);
    c.Handler("Waitlook", &Charger::Waitlook);
    ReflectSteps(c);
  }

  // One frame: nothing while the hunt stands or once dead (a dead charger stays where it
  // fell: else one killed before the shot signal went up would walk its route as a corpse);
  // the look pause while the player has fired and no charge runs; the death test on its
  // name, dying by `style`; the charge once the pause is over; else the route by `route`.
  void Frame(const RoutePlan& route, const NameDeathStyle& style);
  // One frame of the charge: through the attack points, then at the player.
  virtual void AttackRoute(rt::ClipPlayer* clips) = 0;

  float attacknumber = 1;     // attack step: the attack points in turn, then the player
  std::string transformname;  // the charger's identity for the death test
  bool bulletfire = false;    // heard the shot: never walks its route again
  bool attackmode = false;    // charging; never cleared

 private:
  float lookSeconds_;
};

}  // namespace creatures
