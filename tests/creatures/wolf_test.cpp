// The three wolves: their route, the look pause and charge, bites on the player's health,
// the death on a body hit on their name, and the dead wolf that stays where it fell.
#include <gtest/gtest.h>

#include <cmath>

#include "creatures/wolf_controller.h"
#include "creatures/wolf_controller_new.h"
#include "creatures/wolf_idle.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/player_health.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/terrain/terrain.h"
#include "predator_scene.h"
#include "progress/keys.h"

namespace {

using predator_test::PredatorScene;
using predator_test::SameGroundSpot;

// Only `keep` of the fixture's wolves stays in the scene.
void OnlyWolf(PredatorScene& s, const std::string& keep) {
  for (const char* path : {"Wolf1", "PackA/Twin", "PackB/Twin", "Idle1"})
    if (keep != path) s.Obj(path).SetActive(false);
}

float GroundUnder(rt::Vector3 p) { return rt::Terrain::activeTerrain()->SampleHeight(p); }

TEST(WolfRoute, IdlesAtEveryWaypointForItsPause) {
  for (const char* path : {"Wolf1", "PackA/Twin"}) {
    SCOPED_TRACE(path);
    PredatorScene s("creatures_wolf.json");
    OnlyWolf(s, path);
    rt::Component& wolf = *s.Obj(path).components().front();
    float& number = s.Field<float>(wolf, "number");
    float& distance = s.Field<float>(wolf, "distance");
    bool& starttar = s.Field<bool>(wolf, "starttar");
    // The first leg, then target2, target3, target4, starttarget, target2 (frames at 60 a second).
    const int pauses[] = {180, 168, 180, 168, 120, 168};
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      float before = number;
      if (i == 0) ASSERT_GT(s.Until([&] { return !starttar; }), 0);
      else ASSERT_GT(s.Until([&] { return distance <= 3.0f; }), 0);
      EXPECT_EQ(s.Clip(path), "idle");
      EXPECT_EQ(s.Until([&] { return number != before; }), pauses[i]);
      EXPECT_EQ(number, static_cast<float>(i % 4 + 1));
      s.Frames(1);
      EXPECT_EQ(s.Clip(path), "walk");
      // Snapped 2.2 above the sloping ground wherever it walks (before its step, hence the
      // slope over one step of leeway).
      rt::Vector3 p = s.Position(path);
      EXPECT_NEAR(p.y, GroundUnder(p) + 2.2f, 1e-3);
    }
  }
}

TEST(WolfCharge, LooksThreeSecondsThenRunsTheAttackPointsInOrderAndBites) {
  PredatorScene s("creatures_wolf.json");
  OnlyWolf(s, "Wolf1");
  auto& wolf = s.Get<Wolf_Controller>("Wolf1");
  s.Frames(20);
  rt::Vector3 before = s.Position("Wolf1");
  std::size_t routines = s.engine.routineCount();
  FPSInputController::firestatus = true;
  s.Frames(1);
  EXPECT_TRUE(s.Field<bool>(wolf, "bulletfire"));
  EXPECT_EQ(s.Clip("Wolf1"), "idle");
  EXPECT_TRUE(SameGroundSpot(s.Position("Wolf1"), before));  // no route step in the frame of the shot
  s.Frames(9);
  EXPECT_EQ(s.engine.routineCount(), routines + 10);  // one more look pause every frame
  bool& attackmode = s.Field<bool>(wolf, "attackmode");
  EXPECT_EQ(s.Until([&] { return attackmode; }), 171);  // 180 frames after the first look pause
  EXPECT_TRUE(SameGroundSpot(s.Position("Wolf1"), before));

  float& attacknumber = s.Field<float>(wolf, "attacknumber");
  for (int step = 2; step <= 6; ++step) {
    SCOPED_TRACE(step);
    ASSERT_GT(s.Until([&] { return attacknumber == static_cast<float>(step); }), 0);
    EXPECT_EQ(s.Clip("Wolf1"), "run");
  }
  ASSERT_GT(s.Until([] { return PlayerHealth::playerhealth < 100; }), 0);
  EXPECT_EQ(s.Clip("Wolf1"), "bite");
  EXPECT_LT(s.Field<float>(wolf, "distance"), 4.0f);
  EXPECT_EQ(s.Field<float>(wolf, "number"), 0.0f);  // never went back to its route
}

TEST(WolfCharge, PassesTwoAttackPointsWithinReachInOneFrame) {
  PredatorScene s("creatures_wolf.json");
  OnlyWolf(s, "Wolf1");
  auto& wolf = s.Get<Wolf_Controller>("Wolf1");
  s.Frames(1);
  rt::Vector3 here = s.Position("Wolf1");
  s.Place("Attack/A1", here + rt::Vector3{1, -2.2f, 0});
  s.Place("Attack/A2", here + rt::Vector3{0, -2.2f, 1});
  FPSInputController::firestatus = true;
  ASSERT_GT(s.Until([&] { return s.Field<bool>(wolf, "attackmode"); }), 0);
  rt::Vector3 before = s.Position("Wolf1");
  s.Frames(1);
  EXPECT_EQ(s.Field<float>(wolf, "attacknumber"), 3.0f);
  EXPECT_FALSE(SameGroundSpot(s.Position("Wolf1"), before));  // already on its way to the third
}

// The player leg of both charging wolves: per-frame bites, the floor just below 0, and the
// reach of exactly 4.0 that is neither a step nor a bite.
struct Biter {
  const char* path;
  float damage;
  void (*charge)(PredatorScene&);  // puts the wolf on its player leg at once
};
const Biter kBiters[] = {
    {"Wolf1", 0.2f,
     [](PredatorScene& s) {
       auto& w = s.Get<Wolf_Controller>("Wolf1");
       s.Field<bool>(w, "bulletfire") = true;
       s.Field<bool>(w, "attackmode") = true;
       s.Field<float>(w, "attacknumber") = 6;
     }},
    {"Idle1", 1.0f, [](PredatorScene& s) { s.Field<bool>(s.Get<Wolf_Idle>("Idle1"), "attackmode") = true; }},
};

TEST(WolfBite, SixtyFramesWithinReachTakeSixtyBites) {
  for (const Biter& b : kBiters) {
    SCOPED_TRACE(b.path);
    PredatorScene s("creatures_wolf.json");
    OnlyWolf(s, b.path);
    s.Frames(1);
    s.Place("Player", s.Position(b.path) + rt::Vector3{2, 0, 0});
    b.charge(s);
    s.Frames(60);
    EXPECT_NEAR(PlayerHealth::playerhealth, 100 - 60 * b.damage, 1e-3);  // 12 and 60
    EXPECT_EQ(s.Clip(b.path), "bite");
  }
}

TEST(WolfBite, HealthEndsOneBiteBelowZeroAndNoLower) {
  for (const Biter& b : kBiters) {
    SCOPED_TRACE(b.path);
    PredatorScene s("creatures_wolf.json");
    OnlyWolf(s, b.path);
    s.Frames(1);
    s.Place("Player", s.Position(b.path) + rt::Vector3{0, 0, 3});
    b.charge(s);
    PlayerHealth::playerhealth = 0.1f;
    s.Frames(1);
    EXPECT_FLOAT_EQ(PlayerHealth::playerhealth, 0.1f - b.damage);
    s.Frames(30);
    EXPECT_FLOAT_EQ(PlayerHealth::playerhealth, 0.1f - b.damage);
    EXPECT_EQ(s.Clip(b.path), "bite");
  }
}

TEST(WolfBite, ExactlyFourAwayNeitherStepsNorBites) {
  struct Case {
    float away;
    bool moves;
    bool bites;
  };
  const Case cases[] = {{4.0f, false, false}, {3.99f, false, true}, {4.01f, true, false}};
  for (const Biter& b : kBiters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(b.path) + " at " + std::to_string(c.away));
      PredatorScene s("creatures_wolf.json");
      OnlyWolf(s, b.path);
      s.Frames(1);
      rt::Vector3 here = s.Position(b.path);
      s.Place("Player", here + rt::Vector3{c.away, 0, 0});
      b.charge(s);
      s.Frames(1);
      EXPECT_EQ(!SameGroundSpot(s.Position(b.path), here), c.moves);
      EXPECT_EQ(PlayerHealth::playerhealth < 100, c.bites);
    }
  }
}

TEST(WolfBite, ChasesAgainWhenThePlayerGetsAway) {
  PredatorScene s("creatures_wolf.json");
  OnlyWolf(s, "Wolf1");
  s.Frames(1);
  s.Place("Player", s.Position("Wolf1") + rt::Vector3{0, 0, 2});
  kBiters[0].charge(s);
  s.Frames(5);
  EXPECT_EQ(s.Clip("Wolf1"), "bite");
  s.Place("Player", s.Position("Wolf1") + rt::Vector3{0, 0, 20});
  float health = PlayerHealth::playerhealth;
  s.Frames(1);
  EXPECT_EQ(s.Clip("Wolf1"), "run");
  EXPECT_EQ(PlayerHealth::playerhealth, health);
  ASSERT_GT(s.Until([] { return PlayerHealth::playerhealth < 99; }), 0);
  EXPECT_EQ(s.Clip("Wolf1"), "bite");
}

TEST(WolfIdle, StandsUntilTheShotAndChargesWaittimeLater) {
  PredatorScene s("creatures_wolf.json");
  OnlyWolf(s, "Idle1");
  auto& wolf = s.Get<Wolf_Idle>("Idle1");
  wolf.waittime = 2.5f;
  rt::Vector3 start = s.Position("Idle1");
  s.Frames(120);
  EXPECT_TRUE(SameGroundSpot(s.Position("Idle1"), start));
  FPSInputController::firestatus = true;
  s.Frames(1);
  EXPECT_EQ(s.Clip("Idle1"), "idle");
  bool& attackmode = s.Field<bool>(wolf, "attackmode");
  EXPECT_EQ(s.Until([&] { return attackmode; }), 150);  // 2.5 s after the first pause started
  EXPECT_TRUE(SameGroundSpot(s.Position("Idle1"), start));
  s.Frames(1);
  EXPECT_EQ(s.Clip("Idle1"), "run");
  EXPECT_FALSE(SameGroundSpot(s.Position("Idle1"), start));
}

TEST(WolfNew, KeepsWalkingItsRouteAfterTheShot) {
  PredatorScene s("creatures_wolf.json");
  OnlyWolf(s, "PackA/Twin");
  s.Frames(10);
  FPSInputController::firestatus = true;
  rt::Vector3 before = s.Position("PackA/Twin");
  s.Frames(10);
  EXPECT_EQ(s.Clip("PackA/Twin"), "walk");
  EXPECT_FALSE(SameGroundSpot(s.Position("PackA/Twin"), before));
  auto& wolf = s.Get<Wolf_Controller_New>("PackA/Twin");
  ASSERT_GT(s.Until([&] { return s.Field<float>(wolf, "number") == 2.0f; }), 0);
  EXPECT_EQ(PlayerHealth::playerhealth, 100.0f);
}

TEST(WolfDeath, TwoWolvesOfOneNameDieTogetherFromOneBodyHit) {
  PredatorScene s("creatures_wolf.json");
  s.store.SetInt(keys::kFx, 1);
  s.Frames(30);
  s.Strike<Hit_Body>("PackB/Twin");
  s.Frames(1);
  for (const char* path : {"PackA/Twin", "PackB/Twin"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(s.Field<bool>(s.Get<Wolf_Controller_New>(path), "death"));
    EXPECT_EQ(s.Obj(path).tag(), "deadbody");
    EXPECT_EQ(s.Clip(path), "die");
    EXPECT_FALSE(s.ColliderOn(path));
  }
  EXPECT_EQ(VuvureCounter::killedanimals, 2);
  EXPECT_EQ(VuvureCounter::headshoots + VuvureCounter::bodyshoots, 0);
  EXPECT_EQ(s.Heard("wolf_cry"), 2);
  EXPECT_FALSE(s.Field<bool>(s.Get<Wolf_Controller>("Wolf1"), "death"));
  // The name stays up; each wolf counted itself once.
  s.Frames(30);
  EXPECT_EQ(VuvureCounter::killedanimals, 2);
  EXPECT_EQ(s.Heard("wolf_cry"), 2);
}

TEST(WolfDeath, AHeadHitKillsNoWolf) {
  PredatorScene s("creatures_wolf.json");
  FPSInputController::firestatus = true;
  s.Frames(5);
  for (const char* wolf : {"Wolf1", "PackA/Twin", "Idle1"}) s.Strike<Hit_Head>(std::string(wolf) + "/Body/Neck/Head");
  s.Frames(5);
  EXPECT_EQ(Hit_Body::name, "");
  EXPECT_FALSE(s.Field<bool>(s.Get<Wolf_Controller>("Wolf1"), "death"));
  EXPECT_FALSE(s.Field<bool>(s.Get<Wolf_Controller_New>("PackA/Twin"), "death"));
  EXPECT_FALSE(s.Field<bool>(s.Get<Wolf_Idle>("Idle1"), "death"));
  EXPECT_EQ(VuvureCounter::killedanimals, 0);
}

TEST(WolfDeath, NoSoundWithEffectsOffAndNoDeathWhileTheHuntStands) {
  PredatorScene s("creatures_wolf.json");
  OnlyWolf(s, "Idle1");
  s.Frames(1);  // the zones clear the last hit when they start
  GUI_Controller::gameover = true;
  s.Strike<Hit_Body>("Idle1");
  s.Frames(10);
  EXPECT_FALSE(s.Field<bool>(s.Get<Wolf_Idle>("Idle1"), "death"));
  EXPECT_EQ(VuvureCounter::killedanimals, 0);
  GUI_Controller::gameover = false;
  s.Frames(1);
  EXPECT_TRUE(s.Field<bool>(s.Get<Wolf_Idle>("Idle1"), "death"));
  EXPECT_EQ(VuvureCounter::killedanimals, 1);
  EXPECT_EQ(s.Heard("wolf_cry"), 0);  // "FX" missing: effects off
}

// A charging wolf killed on its attack route, and one killed before the shot signal went up
// (the kit's own fire button fires without raising it): neither moves again, though the route
// and the shot would otherwise drive them on.
TEST(WolfDeath, ADeadWolfStaysWhereItFell) {
  for (bool charging : {true, false}) {
    SCOPED_TRACE(charging ? "charging" : "on its route");
    PredatorScene s("creatures_wolf.json");
    OnlyWolf(s, "Wolf1");
    auto& wolf = s.Get<Wolf_Controller>("Wolf1");
    if (charging) {
      FPSInputController::firestatus = true;
      ASSERT_GT(s.Until([&] { return s.Field<float>(wolf, "attacknumber") == 3.0f; }), 0);
    } else {
      ASSERT_GT(s.Until([&] { return s.Field<float>(wolf, "number") == 1.0f; }), 0);
      s.Frames(30);  // walking to target2
    }
    s.Strike<Hit_Body>("Wolf1");
    s.Frames(1);
    ASSERT_TRUE(s.Field<bool>(wolf, "death"));
    rt::Vector3 fell = s.Position("Wolf1");
    float number = s.Field<float>(wolf, "number");
    std::size_t routines = s.engine.routineCount();
    FPSInputController::firestatus = false;
    s.Frames(300);
    FPSInputController::firestatus = true;
    s.Frames(300);
    EXPECT_EQ(s.Position("Wolf1"), fell);
    EXPECT_EQ(s.Clip("Wolf1"), "die");
    EXPECT_EQ(s.Field<float>(wolf, "number"), number);
    EXPECT_LE(s.engine.routineCount(), routines);  // no pause or look started by a corpse
    EXPECT_EQ(PlayerHealth::playerhealth, 100.0f);
    EXPECT_EQ(VuvureCounter::killedanimals, 1);
    EXPECT_FLOAT_EQ(fell.y, GroundUnder(fell) + 2.2f);
  }
}

}  // namespace
