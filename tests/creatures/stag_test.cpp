// The four stag controllers: route timings and clips, the look pause and flee, the snow
// stag's hearing, the stags that never flee, and how a hit is counted.
#include <gtest/gtest.h>

#include <limits>

#include "creature_scene.h"
#include "creatures/route.h"
#include "creatures/stag_controller.h"
#include "creatures/stag_controller_snow.h"
#include "creatures/stag_controller_walking.h"
#include "creatures/stag_head_shoot_controller.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/hit_zones.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/core/engine.h"
#include "progress/keys.h"

namespace {

using creature_test::CreatureScene;

// One pause on the route: the clip played on arrival and how long `number` keeps its value.
struct Pause {
  const char* clip;
  int frames;  // at 60 frames per second
  float numberAfter;
};

// Walks `stag` (on object `path`) through its first leg and `pauses`, checking each arrival
// clip and that the step's routine changes `number` exactly the pause's length after arrival.
template <class C>
void CheckPauses(CreatureScene& s, const std::string& path, bool firstLeg, const std::vector<Pause>& pauses) {
  C& stag = s.Get<C>(path);
  float& number = s.Field<float>(stag, "number");
  float& distance = s.Field<float>(stag, "distance");
  for (std::size_t i = 0; i < pauses.size(); ++i) {
    SCOPED_TRACE("pause " + std::to_string(i));
    const Pause& p = pauses[i];
    float before = number;
    if (firstLeg && i == 0) {
      bool& starttar = s.Field<bool>(stag, "starttar");
      ASSERT_GT(s.Until([&] { return !starttar; }), 0);
    } else {
      ASSERT_GT(s.Until([&] { return distance <= 3.0f; }), 0);
    }
    EXPECT_EQ(s.Clip(path), p.clip);
    EXPECT_EQ(number, before);
    // The arrival frame started the first routine; it ends in the routine step `frames` later.
    int waited = s.Until([&] { return number != before; });
    EXPECT_EQ(waited, p.frames);
    EXPECT_EQ(number, p.numberAfter);
    s.Frames(1);
    EXPECT_EQ(s.Clip(path), "walk");
  }
}

TEST(StagRoute, EachControllerPausesAndPlaysItsClipsAtEveryWaypoint) {
  {
    CreatureScene s("creatures_stag.json");
    CheckPauses<Stag_Controller>(
        s, "Stag1", true,
        {{"swing", 180, 1}, {"idle", 168, 2}, {"idle", 180, 3}, {"swing", 168, 4}, {"idle", 120, 1}, {"idle", 168, 2}});
  }
  {
    CreatureScene s("creatures_stag_snow.json");
    CheckPauses<Stag_Controller_Snow>(
        s, "SnowStag", true,
        {{"idle", 240, 1}, {"swing", 228, 2}, {"idle", 240, 3}, {"idle", 228, 4}, {"idle", 180, 1}});
  }
  {
    CreatureScene s("creatures_stag_variants.json");
    CheckPauses<StagController_Walking>(
        s, "WalkStag", true,
        {{"idle", 180, 1}, {"swing", 168, 2}, {"idle", 180, 3}, {"swing", 168, 4}, {"idle", 120, 1}});
  }
  {
    CreatureScene s("creatures_stag_variants.json");
    CheckPauses<StagHeadShoot_Controller>(
        s, "HeadStag", false,
        {{"swing", 228, 2}, {"idle", 240, 3}, {"swing", 228, 4}, {"idle", 180, 1}, {"swing", 228, 2}});
  }
}

// The route steps on its float counter only when it holds a step exactly.
TEST(StagRoute, TheStepCounterMustHoldAStepExactly) {
  const struct {
    float number;
    int step;
  } cases[] = {{1, 1},
               {2, 2},
               {3, 3},
               {4, 4},
               {0, 0},
               {5, 0},
               {-1, 0},
               {2.0000002f, 0},
               {3.9999998f, 0},
               {1.5f, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), 0}};
  for (const auto& c : cases) EXPECT_EQ(creatures::RouteStep(c.number), c.step) << c.number;
}

TEST(StagRoute, WaitingStartsOneMoreRoutineEachFrameAndEveryOneSetsItsStep) {
  CreatureScene s("creatures_stag.json");
  auto& stag = s.Get<Stag_Controller>("Stag1");
  float& number = s.Field<float>(stag, "number");
  ASSERT_GT(s.Until([&] { return number == 1.0f; }), 0);
  ASSERT_GT(s.Until([&] { return s.Field<float>(stag, "distance") <= 3.0f; }), 0);
  std::size_t atArrival = s.engine.routineCount();
  s.Frames(10);
  EXPECT_EQ(s.engine.routineCount(), atArrival + 10);  // one Waittwo a frame while it waits
  ASSERT_GT(s.Until([&] { return number == 2.0f; }), 0);
  // The later instances still run out, one a frame, and set 2 whatever `number` holds.
  number = 3;
  s.Frames(1);
  EXPECT_EQ(number, 2.0f);
}

TEST(StagShot, LooksForThreeSecondsThenFleesAndStandsAtTheLastPoint) {
  CreatureScene s("creatures_stag.json");
  auto& stag = s.Get<Stag_Controller>("Stag1");
  s.Frames(30);
  rt::Vector3 before = s.Position("Stag1");
  std::size_t routines = s.engine.routineCount();
  FPSInputController::firestatus = true;
  s.Frames(1);
  EXPECT_TRUE(s.Field<bool>(stag, "bulletfire"));
  EXPECT_EQ(s.Clip("Stag1"), "idle");
  EXPECT_EQ(s.Position("Stag1"), before);  // no route step in the frame of the shot
  s.Frames(9);
  EXPECT_EQ(s.engine.routineCount(), routines + 10);  // one more Waitlook every frame
  EXPECT_EQ(s.Position("Stag1"), before);
  bool& runmode = s.Field<bool>(stag, "runmode");
  EXPECT_EQ(s.Until([&] { return runmode; }), 171);  // 180 frames after the first Waitlook
  s.Frames(1);
  EXPECT_EQ(s.Clip("Stag1"), "run");
  float& runnumber = s.Field<float>(stag, "runnumber");
  ASSERT_GT(s.Until([&] { return runnumber == 3.0f; }), 0);
  ASSERT_GT(s.Until([&] { return s.Field<float>(stag, "distance") <= 3.0f; }), 0);
  EXPECT_EQ(s.Clip("Stag1"), "swing");
  rt::Vector3 stand = s.Position("Stag1");
  s.Frames(600);
  EXPECT_EQ(s.Position("Stag1"), stand);
  EXPECT_EQ(s.Clip("Stag1"), "swing");
  EXPECT_EQ(s.Field<float>(stag, "number"), 0.0f);  // never went back to its route
}

TEST(StagShot, PassesTwoFleePointsWithinReachInOneFrame) {
  CreatureScene s("creatures_stag.json");
  auto& stag = s.Get<Stag_Controller>("Stag1");
  s.Frames(1);
  rt::Vector3 here = s.Position("Stag1");
  stag.runpoint1->SetPosition(here + rt::Vector3{1, 0, 0});
  stag.runpoint2->SetPosition(here + rt::Vector3{0, 0, 2});
  FPSInputController::firestatus = true;
  bool& runmode = s.Field<bool>(stag, "runmode");
  ASSERT_GT(s.Until([&] { return runmode; }), 0);
  rt::Vector3 before = s.Position("Stag1");
  s.Frames(1);
  EXPECT_EQ(s.Field<float>(stag, "runnumber"), 3.0f);
  EXPECT_EQ(s.Clip("Stag1"), "run");
  EXPECT_NE(s.Position("Stag1"), before);  // already on its way to the last point
}

TEST(StagShot, StandingAtTheLastFleePointItStillRunsToItWhenItMoves) {
  CreatureScene s("creatures_stag.json");
  auto& stag = s.Get<Stag_Controller>("Stag1");
  s.Frames(1);
  rt::Vector3 here = s.Position("Stag1");
  stag.runpoint1->SetPosition(here);
  stag.runpoint2->SetPosition(here);
  stag.runpoint3->SetPosition(here);
  FPSInputController::firestatus = true;
  bool& runmode = s.Field<bool>(stag, "runmode");
  ASSERT_GT(s.Until([&] { return runmode; }), 0);
  s.Frames(2);
  float& runnumber = s.Field<float>(stag, "runnumber");
  EXPECT_EQ(runnumber, 3.0f);
  EXPECT_EQ(s.Clip("Stag1"), "swing");
  // The last leg is never left: it is measured every frame, and a point out of reach is run to.
  stag.runpoint3->SetPosition(s.Position("Stag1") + rt::Vector3{0, 0, 10});
  rt::Vector3 stood = s.Position("Stag1");
  s.Frames(1);
  EXPECT_EQ(s.Clip("Stag1"), "run");
  EXPECT_NE(s.Position("Stag1"), stood);
  EXPECT_EQ(runnumber, 3.0f);
}

TEST(StagShot, ShotAlreadyUpAtCreationMeansItNeverWalksItsRoute) {
  CreatureScene s("creatures_stag.json", [] { FPSInputController::firestatus = true; });
  rt::Vector3 start = s.Position("Stag1");
  s.Frames(1);
  EXPECT_EQ(s.Clip("Stag1"), "idle");
  s.Frames(180);  // the look pause ends in the routine step of this last frame
  EXPECT_EQ(s.Position("Stag1"), start);
  EXPECT_EQ(s.Clip("Stag1"), "idle");
  s.Frames(1);
  EXPECT_EQ(s.Clip("Stag1"), "run");
  EXPECT_TRUE(s.Field<bool>(s.Get<Stag_Controller>("Stag1"), "starttar"));
}

// Which flags a bullet raised, and what the kill counter shows after it.
struct HitCase {
  const char* name;
  bool head, body;
  int headshoots, bodyshoots;
};
const HitCase kHits[] = {{"head", true, false, 1, 0}, {"body", false, true, 0, 1}, {"both", true, true, 1, 0}};

TEST(StagDeath, AHitCountsOneKillAsAHeadOrBodyShotOnce) {
  for (const HitCase& h : kHits) {
    SCOPED_TRACE(h.name);
    CreatureScene s("creatures_stag.json");
    s.store.SetInt(keys::kFx, 1);
    s.Frames(20);
    s.Get<Hit_Head>("Stag1/Body/Head").headshoot = h.head;
    s.Get<Hit_Body>("Stag1/Body").bodyshoot = h.body;
    rt::Vector3 where = s.Position("Stag1");
    s.Frames(1);
    EXPECT_EQ(VuvureCounter::killedanimals, 1);
    EXPECT_EQ(VuvureCounter::headshoots, h.headshoots);
    EXPECT_EQ(VuvureCounter::bodyshoots, h.bodyshoots);
    EXPECT_EQ(s.Clip("Stag1"), "die");
    EXPECT_EQ(s.Heard("stag_cry"), 1);
    // The flags stay up; later frames count nothing more and the stag stays put.
    s.Frames(120);
    EXPECT_EQ(VuvureCounter::killedanimals, 1);
    EXPECT_EQ(VuvureCounter::headshoots + VuvureCounter::bodyshoots, 1);
    EXPECT_EQ(s.Heard("stag_cry"), 1);
    EXPECT_EQ(s.Position("Stag1"), where);
    EXPECT_EQ(s.Obj("Stag1").tag(), "Untagged");  // the plain stag leaves its tag alone
  }
}

TEST(StagDeath, AHitWhileFleeingStopsItWhereItIs) {
  CreatureScene s("creatures_stag.json", [] { FPSInputController::firestatus = true; });
  s.Frames(240);
  ASSERT_EQ(s.Clip("Stag1"), "run");
  s.Get<Hit_Body>("Stag1/Body").bodyshoot = true;
  s.Frames(1);
  rt::Vector3 where = s.Position("Stag1");
  s.Frames(60);
  EXPECT_EQ(s.Position("Stag1"), where);
  EXPECT_EQ(s.Clip("Stag1"), "die");
  EXPECT_EQ(VuvureCounter::bodyshoots, 1);
}

TEST(StagDeath, AHitWhileFrozenCountsNothingUntilTheHuntRunsAgain) {
  CreatureScene s("creatures_stag.json");
  s.Frames(20);
  GUI_Controller::gameover = true;
  rt::Vector3 where = s.Position("Stag1");
  s.Get<Hit_Head>("Stag1/Body/Head").headshoot = true;
  s.Frames(60);
  EXPECT_EQ(VuvureCounter::killedanimals, 0);
  EXPECT_EQ(s.Clip("Stag1"), "walk");  // the last clip plays on
  EXPECT_EQ(s.Position("Stag1"), where);
  EXPECT_TRUE(s.Get<Stag_Controller>("Stag1").headshoot);  // the flags are still copied
  GUI_Controller::gameover = false;
  s.Frames(1);
  EXPECT_EQ(VuvureCounter::killedanimals, 1);
  EXPECT_EQ(VuvureCounter::headshoots, 1);
}

TEST(StagDeath, ADeadStagIsStillSnappedToTheGround) {
  CreatureScene s("creatures_stag.json");
  s.Frames(5);
  EXPECT_FLOAT_EQ(s.Position("Stag1").y, 0.5f);
  s.Get<Hit_Body>("Stag1/Body").bodyshoot = true;
  s.Frames(2);
  s.Obj("HighGround").SetActive(true);  // the ground the stag lies on rises
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.Position("Stag1").y, 2.0f);
}

TEST(StagDeath, WithoutSoundEffectsNoCryButTheKillCounts) {
  for (int fx : {0, 2, -1}) {  // -1: the key is missing
    SCOPED_TRACE(fx);
    CreatureScene s("creatures_stag.json");
    if (fx >= 0) s.store.SetInt(keys::kFx, fx);
    s.Frames(2);
    s.Get<Hit_Body>("Stag1/Body").bodyshoot = true;
    s.Frames(2);
    EXPECT_EQ(s.Heard("stag_cry"), 0);
    EXPECT_EQ(VuvureCounter::killedanimals, 1);
  }
}

TEST(StagTime, AtTimeScaleZeroNothingMovesAndNoWaitRunsOut) {
  CreatureScene s("creatures_stag.json");
  auto& stag = s.Get<Stag_Controller>("Stag1");
  bool& starttar = s.Field<bool>(stag, "starttar");
  ASSERT_GT(s.Until([&] { return !starttar; }), 0);
  s.engine.SetTimeScale(0);
  rt::Vector3 where = s.Position("Stag1");
  s.Frames(600);
  EXPECT_EQ(s.Position("Stag1"), where);
  EXPECT_EQ(s.Field<float>(stag, "number"), 0.0f);
  s.engine.SetTimeScale(1);
  EXPECT_EQ(s.Until([&] { return s.Field<float>(stag, "number") == 1.0f; }), 180);
}

TEST(SnowStag, HearsTheShotOnlyWithinTwentyFiveAndWalksOnThroughItsLookPause) {
  CreatureScene s("creatures_stag_snow.json", [] { FPSInputController::firestatus = true; });
  auto& stag = s.Get<Stag_Controller_Snow>("SnowStag");
  float& playerdistance = s.Field<float>(stag, "playerdistance");
  bool& bulletfire = s.Field<bool>(stag, "bulletfire");
  // It walks its route towards the player, deaf until it comes within 25.0.
  ASSERT_GT(s.Until([&] { return bulletfire; }), 0);
  EXPECT_LT(playerdistance, 25.0f);
  EXPECT_GT(playerdistance, 24.9f);
  rt::Vector3 heard = s.Position("SnowStag");
  s.Frames(1);
  EXPECT_EQ(s.Clip("SnowStag"), "walk");  // the route's clip wins over the look's "idle"
  EXPECT_NE(s.Position("SnowStag"), heard);
  bool& runmode = s.Field<bool>(stag, "runmode");
  EXPECT_EQ(s.Until([&] { return runmode; }), 239);  // 4.0 s after it heard
  s.Frames(1);
  EXPECT_EQ(s.Clip("SnowStag"), "run");
  EXPECT_EQ(s.Field<float>(stag, "runnumber"), 1.0f);
}

TEST(SnowStag, StartsItsLookPauseOnceAndTagsItsBodyAtDeath) {
  CreatureScene s("creatures_stag_snow.json");
  auto& stag = s.Get<Stag_Controller_Snow>("SnowStag");
  stag.player->SetPosition(s.Position("SnowStag") + rt::Vector3{0, 0, 5});
  s.Frames(1);
  std::size_t routines = s.engine.routineCount();
  FPSInputController::firestatus = true;
  s.Frames(10);
  EXPECT_EQ(s.engine.routineCount(), routines + 1);
  s.store.SetInt(keys::kFx, 1);
  s.Get<Hit_Body>("SnowStag/Body").bodyshoot = true;
  s.Frames(1);
  EXPECT_EQ(s.Obj("SnowStag").tag(), "deadbody");
  EXPECT_EQ(s.Clip("SnowStag"), "die");
  EXPECT_EQ(s.Heard("stag_cry"), 1);
  EXPECT_EQ(VuvureCounter::bodyshoots, 1);
}

TEST(StagsThatNeverFlee, WalkOnAfterTheShot) {
  CreatureScene s("creatures_stag_variants.json");
  s.Frames(30);
  FPSInputController::firestatus = true;
  for (const char* path : {"WalkStag", "HeadStag"}) {
    rt::Vector3 before = s.Position(path);
    s.Frames(1);
    EXPECT_NE(s.Position(path), before) << path;
    EXPECT_EQ(s.Clip(path), "walk") << path;
  }
  s.Frames(1200);
  EXPECT_GT(s.Field<float>(s.Get<StagController_Walking>("WalkStag"), "number"), 0.0f);
  EXPECT_LT(s.Position("WalkStag").x, 20.0f);  // still on its route, not off to the flee points
}

TEST(StagsThatNeverFlee, StandStillWhileTheHuntStands) {
  CreatureScene s("creatures_stag_variants.json");
  s.Frames(30);
  GUI_Controller::gameover = true;
  for (const char* path : {"WalkStag", "HeadStag"}) {
    SCOPED_TRACE(path);
    rt::Vector3 before = s.Position(path);
    s.Frames(120);
    EXPECT_EQ(s.Position(path), before);
    EXPECT_EQ(s.Clip(path), "walk");  // the last clip plays on
  }
}

TEST(HeadShotStag, MovesItselfTowardsTheSecondWaypointFirstAndRestartsTime) {
  CreatureScene s("creatures_stag_variants.json", [] { rt::Engine::Current().SetTimeScale(0); });
  EXPECT_EQ(s.engine.timeScale(), 1.0f);
  auto& stag = s.Get<StagHeadShoot_Controller>("HeadStag");
  EXPECT_EQ(stag.myTransform, &s.Obj("HeadStag").transform());
  rt::Vector3 elsewhere = s.Position("Elsewhere");
  float toT2 = rt::Vector3::Distance(s.Position("HeadStag"), stag.target2->position());
  s.Frames(30);
  EXPECT_LT(rt::Vector3::Distance(s.Position("HeadStag"), stag.target2->position()), toT2);
  EXPECT_EQ(s.Position("Elsewhere"), elsewhere);
}

TEST(HeadShotStag, LogsHeadShotsOnlyAndTagsItsBody) {
  for (bool head : {true, false}) {
    CreatureScene s("creatures_stag_variants.json");
    s.Frames(2);
    if (head) s.Get<Hit_Head>("HeadStag/Body/Head").headshoot = true;
    else s.Get<Hit_Body>("HeadStag/Body").bodyshoot = true;
    s.Frames(2);
    EXPECT_EQ(rt::Log::Count("head shoot"), head ? 1 : 0);
    EXPECT_EQ(s.Obj("HeadStag").tag(), "deadbody");
    EXPECT_EQ(VuvureCounter::headshoots, head ? 1 : 0);
    EXPECT_EQ(VuvureCounter::killedanimals, 1);
  }
}

}  // namespace
