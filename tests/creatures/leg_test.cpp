// The legs that every walking creature shares: a creature exactly at the arrival distance
// arrives (route, flee, attack points), and the route starts the controller's own routines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "creature_scene.h"
#include "creatures/route.h"
#include "hunt/rules/fps_input_controller.h"
#include "platform/core/engine.h"

namespace {

using creature_test::CreatureScene;

// One leg kind, put in its state by `set` with its target `target` straight ahead of the
// creature; `arrived` tells whether the frame took the leg's arrival.
struct ArrivalCase {
  const char* leg;
  const char* fixture;
  const char* creature;
  const char* target;
  std::function<void(CreatureScene&, rt::Component&)> set;
  std::function<bool(CreatureScene&, rt::Component&)> arrived;
};

// A route step that has arrived stands and plays its arrival clip.
auto StoodWith(const char* clip, rt::Vector3* before, const char* creature) {
  return [=](CreatureScene& s, rt::Component&) { return s.Clip(creature) == clip && s.Position(creature) == *before; };
}

TEST(Legs, ACreatureExactlyAtTheArrivalDistanceArrives) {
  rt::Vector3 before;
  const auto routeStep = [](float number) {
    return [number](CreatureScene& s, rt::Component& c) {
      s.Field<bool>(c, "starttar") = false;
      s.Field<float>(c, "number") = number;
    };
  };
  const auto noState = [](CreatureScene&, rt::Component&) {};
  const ArrivalCase cases[] = {
      {"stag's first leg", "creatures_stag.json", "Stag1", "Route/Start", noState,
       [](CreatureScene& s, rt::Component& c) { return !s.Field<bool>(c, "starttar"); }},
      {"stag's route step", "creatures_stag.json", "Stag1", "Route/T3", routeStep(2),
       StoodWith("idle", &before, "Stag1")},
      {"stag's flee", "creatures_stag.json", "Stag1", "Flee/R1",
       [](CreatureScene& s, rt::Component& c) {
         s.Field<bool>(c, "bulletfire") = true;
         s.Field<bool>(c, "runmode") = true;
       },
       [](CreatureScene& s, rt::Component& c) { return s.Field<float>(c, "runnumber") == 2.0f; }},
      {"head-shot stag's route step", "creatures_stag_variants.json", "HeadStag", "RouteB/T2", noState,
       StoodWith("swing", &before, "HeadStag")},
      {"wolf's route step", "creatures_wolf.json", "Wolf1", "Route/T2", routeStep(1),
       StoodWith("idle", &before, "Wolf1")},
      {"wolf's attack point", "creatures_wolf.json", "Wolf1", "Attack/A1",
       [](CreatureScene& s, rt::Component& c) {
         s.Field<bool>(c, "bulletfire") = true;
         s.Field<bool>(c, "attackmode") = true;
       },
       [](CreatureScene& s, rt::Component& c) { return s.Field<float>(c, "attacknumber") == 2.0f; }},
      {"lion's route step", "creatures_lion.json", "Lion", "Route/T4", routeStep(3),
       StoodWith("idle", &before, "Lion")},
      {"snow bear's first leg", "creatures_bear_snow.json", "SnowBear", "Route/Start", noState,
       [](CreatureScene& s, rt::Component& c) {
         return !s.Field<bool>(c, "starttar") && s.Clip("SnowBear") == "idle4Legs";
       }},
  };
  for (const ArrivalCase& c : cases) {
    for (float away : {3.0f, 3.01f}) {  // arrives at 3.0; steps on, not arriving, just farther
      SCOPED_TRACE(std::string(c.leg) + " at " + std::to_string(away));
      CreatureScene s(c.fixture);
      rt::Component& creature = *s.Obj(c.creature).components().front();
      // A frame that only snaps it to the ground, then its target straight ahead at its height.
      GUI_Controller::gameover = true;
      s.Frames(1);
      GUI_Controller::gameover = false;
      before = s.Position(c.creature);
      ASSERT_EQ(before.z, 0.0f);  // so that 3.0 ahead is exactly 3.0 away
      s.Obj(c.target).transform().SetPosition(before + rt::Vector3{0, 0, away});
      c.set(s, creature);
      s.Frames(1);
      EXPECT_EQ(c.arrived(s, creature), away == 3.0f);
    }
  }
}

// A walker of the usual route fields whose Waitone … Waitfour count their starts.
class CountingWalker : public rt::Behaviour {
 public:
  float moveSpeed = 3;
  float rotationSpeed = 3;
  rt::Transform* starttarget = nullptr;
  rt::Transform* target2 = nullptr;
  rt::Transform* target3 = nullptr;
  rt::Transform* target4 = nullptr;
  rt::Transform* myTransform = nullptr;
  float distance = 0;
  bool starttar = true;
  float number = 0;
  int started[4] = {};  // Waitone … Waitfour

  void Update() override { creatures::WalkOwnRoute(*this, nullptr, creatures::RoutePlan{}); }
  rt::Routine Waitone(float waitTime) { return Count(0, waitTime); }
  rt::Routine Waittwo(float waitTime) { return Count(1, waitTime); }
  rt::Routine Waitthree(float waitTime) { return Count(2, waitTime); }
  rt::Routine Waitfour(float waitTime) { return Count(3, waitTime); }

 private:
  rt::Routine Count(int i, float waitTime) {
    ++started[i];
    return creatures::SetStepAfter(number, static_cast<float>(i + 1), waitTime);
  }
};

TEST(Route, StartsTheControllersOwnWaitRoutines) {
  rt::Log::SetEcho(false);
  rt::Engine engine;
  // Every waypoint where the walker stands: each step arrives at once and waits.
  rt::Object* walker = engine.CreateObject("Walker");
  auto* w = walker->AddComponent<CountingWalker>();
  w->myTransform = &walker->transform();
  rt::Transform** points[4] = {&w->starttarget, &w->target2, &w->target3, &w->target4};
  for (int i = 0; i < 4; ++i) *points[i] = &engine.CreateObject("Point" + std::to_string(i))->transform();
  engine.Frame(1.0f / 60);
  EXPECT_EQ(w->started[0], 1);  // the first leg's arrival: Waitone with 3.0 s
  // 3.0 s later `number` is 1; the step to target2 waits there, one Waittwo a frame, 2.8 s.
  for (int f = 0; f < 180 + 10; ++f) engine.Frame(1.0f / 60);
  EXPECT_EQ(w->number, 1.0f);
  EXPECT_EQ(w->started[1], 10);
  EXPECT_EQ(w->started[2], 0);
  EXPECT_EQ(w->started[3], 0);
  // Round the loop: Waitthree, Waitfour and Waitone again from the step back to starttarget.
  for (int f = 0; f < 60 * 12; ++f) engine.Frame(1.0f / 60);
  EXPECT_GT(w->started[2], 0);
  EXPECT_GT(w->started[3], 0);
  EXPECT_GT(w->started[0], 1);
}

}  // namespace
