// The bears and the lion: the snow bear's hearing and charge, the lion's attack points and
// claws, the wandering bears' approach, bites and deaths, and the wandering bear whose bite
// loses the hunt.
#include <gtest/gtest.h>

#include "creatures/bear_controller_snow.h"
#include "creatures/bear_enemy.h"
#include "creatures/bear_enemy1.h"
#include "creatures/lion_controller.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/player_health.h"
#include "hunt/rules/vuvure_counter.h"
#include "predator_scene.h"
#include "progress/keys.h"

namespace {

using predator_test::PredatorScene;
using predator_test::SameGroundSpot;

// ---- The snow bear ----

TEST(SnowBear, PausesAndIdlesAtEveryWaypoint) {
  // Each pass follows one leg: wait until the bear is at the waypoint, check that it idles, count
  // the frames until number changes, then check that it walks again. The passes depend on each
  // other, since each starts where the last one left the bear.
  PredatorScene s("creatures_bear_snow.json");
  auto& bear = s.Get<Bear_Controller_Snow>("SnowBear");
  // Field hands back references to the bear's live members, so the lambdas below see the values
  // change as frames run. Copies would keep the wait conditions fixed.
  float& number = s.Field<float>(bear, "number");
  float& distance = s.Field<float>(bear, "distance");
  bool& starttar = s.Field<bool>(bear, "starttar");
  const int pauses[] = {120, 150, 120, 150, 120};  // 2.0, 2.5, 2.0, 2.5, 2.0 s
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // A copy, because number itself is a reference. The pause is over when the live value no
    // longer equals this one.
    float before = number;
    // The first pause is recognised by starttar turning false, the later ones by the distance to
    // the waypoint falling to 3.0 or less.
    if (i == 0) ASSERT_GT(s.Until([&] { return !starttar; }), 0);
    else ASSERT_GT(s.Until([&] { return distance <= 3.0f; }), 0);
    EXPECT_EQ(s.Clip("SnowBear"), "idle4Legs");
    EXPECT_EQ(s.Until([&] { return number != before; }), pauses[i]);
    s.Frames(1);
    EXPECT_EQ(s.Clip("SnowBear"), "walk");
  }
}

// The shot flag goes up while the bear is out of earshot and stays up as it walks. The bear reacts
// once its own distance to the player drops below 50.0, so hearing depends on where it is now, not
// on where it was when the shot was fired.
TEST(SnowBear, HearsTheShotOnlyWithinFiftyAndChargesTwoSecondsLater) {
  PredatorScene s("creatures_bear_snow.json");
  auto& bear = s.Get<Bear_Controller_Snow>("SnowBear");
  FPSInputController::firestatus = true;  // fired while the bear is 60.0 away
  float& playerdistance = s.Field<float>(bear, "playerdistance");
  bool& bulletfire = s.Field<bool>(bear, "bulletfire");
  s.Frames(1);
  EXPECT_GE(playerdistance, 50.0f);
  EXPECT_FALSE(bulletfire);
  ASSERT_GT(s.Until([&] { return bulletfire; }), 0);
  EXPECT_LT(playerdistance, 50.0f);
  EXPECT_EQ(s.Clip("SnowBear"), "idle4Legs");
  // Position and routine count are taken on the frame that heard the shot. For the next 60 frames
  // the bear must stand exactly here, and a rising count would mean that the pause is started
  // again on each frame.
  rt::Vector3 stood = s.Position("SnowBear");
  std::size_t routines = s.engine.routineCount();
  s.Frames(60);
  EXPECT_EQ(s.Position("SnowBear"), stood);
  EXPECT_LE(s.engine.routineCount(), routines);  // one look pause, not one a frame
  bool& runmode = s.Field<bool>(bear, "runmode");
  // Until counts from here, after the 60 frames already run, so 60 more make the full 120 frames,
  // or 2.0 s at 60 frames a second.
  EXPECT_EQ(s.Until([&] { return runmode; }), 60);  // 120 frames after the pause started
  s.Frames(1);
  EXPECT_EQ(s.Clip("SnowBear"), "run");
  EXPECT_FALSE(SameGroundSpot(s.Position("SnowBear"), stood));
}

TEST(SnowBear, HundredBiteFramesTakeEighty) {
  PredatorScene s("creatures_bear_snow.json");
  FPSInputController::firestatus = true;
  s.Frames(1);
  // The player is moved next to the bear instead of waiting for it to walk over. At 2.5 it is both
  // inside the 50.0 hearing range and under the 3.0 bite limit, so the bear has no ground to cover
  // once its look pause ends.
  s.Place("Player", s.Position("SnowBear") + rt::Vector3{0, 0, 2.5f});  // within 50.0 and within reach
  ASSERT_GT(s.Until([] { return PlayerHealth::playerhealth < 100; }), 0);
  float first = PlayerHealth::playerhealth;
  // One bite frame costs 0.8, so the first leaves 99.2. With the 99 frames below it makes 100
  // bites, 80 health in all, which leaves 20. The later check has a tolerance because a hundred
  // float subtractions gather rounding error.
  EXPECT_FLOAT_EQ(first, 99.2f);
  s.Frames(99);
  EXPECT_NEAR(PlayerHealth::playerhealth, 20.0f, 1e-3);
  EXPECT_EQ(s.Clip("SnowBear"), "2LegsBiteAttack");
}

// The chase steps while farther than 3.0 and bites only nearer than 3.0: exactly 3.0 does
// neither.
TEST(SnowBear, BitesOnlyNearerThanThree) {
  struct Case {
    float away;
    bool steps;
    bool bites;
  };
  for (const Case& c : {Case{2.99f, false, true}, Case{3.0f, false, false}, Case{3.01f, true, false}}) {
    SCOPED_TRACE(c.away);
    PredatorScene s("creatures_bear_snow.json");
    auto& bear = s.Get<Bear_Controller_Snow>("SnowBear");
    s.Frames(1);
    rt::Vector3 here = s.Position("SnowBear");
    s.Place("Player", here + rt::Vector3{0, 0, c.away});
    // Setting both flags by hand skips the hearing and the two-second look, so the single frame
    // below is already a chase frame and the distance is still the one placed.
    s.Field<bool>(bear, "bulletfire") = true;
    s.Field<bool>(bear, "runmode") = true;
    s.Frames(1);
    // An exact comparison is enough here: a bear that does not step keeps its position to the bit,
    // and one step at 3.01 makes it differ.
    EXPECT_EQ(s.Position("SnowBear") != here, c.steps);
    EXPECT_EQ(PlayerHealth::playerhealth < 100, c.bites);
  }
}

TEST(SnowBear, DiesByItsNameWithItsOwnClip) {
  PredatorScene s("creatures_bear_snow.json");
  s.store.SetInt(keys::kFx, 1);
  s.Frames(10);
  s.Strike<Hit_Body>("SnowBear");
  s.Frames(1);
  EXPECT_EQ(s.Clip("SnowBear"), "4LegsDeath");
  EXPECT_EQ(s.Obj("SnowBear").tag(), "deadbody");
  EXPECT_FALSE(s.ColliderOn("SnowBear"));
  EXPECT_EQ(VuvureCounter::killedanimals, 1);
  EXPECT_EQ(s.Heard("bear_cry"), 1);
  rt::Vector3 fell = s.Position("SnowBear");
  // A live bear would react to this: the shot is up and the player is 10 away, well within 50.0.
  // The 200 frames outlast the 120-frame look, so a bear that was still thinking would have moved
  // by the end.
  FPSInputController::firestatus = true;
  s.Place("Player", fell + rt::Vector3{0, 0, 10});
  s.Frames(200);
  EXPECT_EQ(s.Position("SnowBear"), fell);
  EXPECT_EQ(PlayerHealth::playerhealth, 100.0f);
}

// ---- The lion ----

void Charge(PredatorScene& s, float attacknumber) {
  // Puts the lion straight into its charge, without the shot and the look before it. The
  // attacknumber picks the leg: 1 is the run to the first attack point, 2 to the second, and 3 is
  // the run at the player.
  auto& lion = s.Get<LionController>("Lion");
  s.Field<bool>(lion, "bulletfire") = true;
  s.Field<bool>(lion, "attackmode") = true;
  s.Field<float>(lion, "attacknumber") = attacknumber;
}

TEST(Lion, LooksTwoSecondsThenRunsBothAttackPointsAndClaws) {
  PredatorScene s("creatures_lion.json");
  auto& lion = s.Get<LionController>("Lion");
  s.Frames(10);
  FPSInputController::firestatus = true;
  s.Frames(1);
  EXPECT_EQ(s.Clip("Lion"), "idle");
  bool& attackmode = s.Field<bool>(lion, "attackmode");
  // The count starts after the frame that began the look, so the flag must rise exactly 120 frames
  // later.
  EXPECT_EQ(s.Until([&] { return attackmode; }), 120);  // 2.0 s after the first look pause
  float& attacknumber = s.Field<float>(lion, "attacknumber");
  // The waits are in the order of the charge, first point, second point, player. Health is awaited
  // last, so the claws are checked on the first frame that hurts.
  ASSERT_GT(s.Until([&] { return attacknumber == 2.0f; }), 0);
  ASSERT_GT(s.Until([&] { return attacknumber == 3.0f; }), 0);
  ASSERT_GT(s.Until([] { return PlayerHealth::playerhealth < 100; }), 0);
  EXPECT_EQ(s.Clip("Lion"), "clawsAttackCombo");
  // The wait above ended on the first claw frame. Nine more make ten, at 1.0 each, so 100 falls to
  // 90.
  s.Frames(9);
  EXPECT_NEAR(PlayerHealth::playerhealth, 90.0f, 1e-4);  // 1.0 a frame
}

TEST(Lion, IdlesAtEveryWaypointForItsPause) {
  PredatorScene s("creatures_lion.json");
  auto& lion = s.Get<LionController>("Lion");
  float& number = s.Field<float>(lion, "number");
  float& distance = s.Field<float>(lion, "distance");
  bool& starttar = s.Field<bool>(lion, "starttar");
  const int pauses[] = {180, 168, 180, 168, 120};  // 3.0, 2.8, 3.0, 2.8, 2.0 s
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Copied so that the end of the pause shows as a change of the live number.
    float before = number;
    if (i == 0) ASSERT_GT(s.Until([&] { return !starttar; }), 0);
    else ASSERT_GT(s.Until([&] { return distance <= 3.0f; }), 0);
    EXPECT_EQ(s.Clip("Lion"), "idle");
    EXPECT_EQ(s.Until([&] { return number != before; }), pauses[i]);
    s.Frames(1);
    EXPECT_EQ(s.Clip("Lion"), "walk");
  }
}

// On the player leg the lion steps while 3.0 or more away and claws nearer than its
// attackdistance (4.5 in the fixture, or 0).
TEST(Lion, StepsAtThreeOrMoreAndClawsNearerThanItsAttackDistance) {
  // Stepping and clawing are decided separately, so all four combinations but one, clawing without
  // a step, appear here. At 4.49 with a reach of 4.5 the lion does both in one frame; at 2.99 with
  // a reach of 0 it does neither.
  struct Case {
    float away;
    float attackdistance;
    bool steps;
    bool claws;
  };
  const Case cases[] = {
      {4.5f, 4.5f, true, false}, {4.49f, 4.5f, true, true}, {3.0f, 0, true, false}, {2.99f, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    PredatorScene s("creatures_lion.json");
    s.Get<LionController>("Lion").attackdistance = c.attackdistance;
    rt::Vector3 here = s.Position("Lion");
    s.Place("Player", here + rt::Vector3{0, 0, c.away});
    // Leg 3 is the run at the player, so the attack points play no part in this frame.
    Charge(s, 3);
    s.Frames(1);
    EXPECT_EQ(s.Position("Lion") != here, c.steps);
    EXPECT_EQ(PlayerHealth::playerhealth < 100, c.claws);
  }
}

TEST(Lion, KeepsItsOwnHeightAndFacesThePlayerFullyWhenItClaws) {
  PredatorScene s("creatures_lion.json");
  s.Frames(1);
  rt::Vector3 here = s.Position("Lion") + rt::Vector3{0, 4, 0};  // above the ground: never snapped down
  s.Place("Lion", here);
  // The offset of 2 up and 2 ahead is about 2.83 away, the root of 8. That is under 3.0, so the
  // lion does not step, and under its reach of 4.5, so it claws.
  s.Place("Player", here + rt::Vector3{0, 2, 2});  // within 4.5 and 3.0, above the lion
  Charge(s, 3);
  s.Frames(1);
  EXPECT_EQ(s.Position("Lion"), here);
  EXPECT_EQ(s.Clip("Lion"), "clawsAttackCombo");
  rt::Vector3 facing = s.Obj("Lion").transform().forward();
  // The direction to the player has equal parts up and ahead, so its unit vector has a y of 2 /
  // 2.83, about 0.707, the root of one half. A lion that turned only about the vertical axis would
  // give 0.
  EXPECT_NEAR(facing.y, std::sqrt(0.5f), 1e-4);  // looks up at the player
  EXPECT_FLOAT_EQ(PlayerHealth::playerhealth, 99.0f);
}

TEST(Lion, WithoutAnAttackDistanceItNeverClaws) {
  PredatorScene s("creatures_lion.json");
  // Clawing needs a distance below attackdistance, and no distance is below 0. The lion therefore
  // runs up to the player and stops short of 3.0 without ever hurting it.
  s.Get<LionController>("Lion").attackdistance = 0;
  Charge(s, 3);
  ASSERT_GT(s.Until([&] { return s.Field<float>(s.Get<LionController>("Lion"), "distance") < 3.0f; }), 0);
  // Taken only once the lion is nearer than 3.0, where it no longer steps. Taken earlier, the
  // position would still be changing.
  rt::Vector3 stay = s.Position("Lion");
  s.Frames(120);
  EXPECT_EQ(s.Position("Lion"), stay);
  EXPECT_EQ(s.Clip("Lion"), "run");
  EXPECT_EQ(PlayerHealth::playerhealth, 100.0f);
}

TEST(Lion, StepsTowardsAnAttackPointExactlyThreeAway) {
  struct Case {
    float away;
    bool steps;  // closer to the first attack point after the frame
    float attacknumberAfter;
  };
  // At 3.0 and 3.01 the lion steps and stays on leg 1. At 2.99 the first point counts as reached,
  // the second, 1 away, is passed at once, and attacknumber goes from 1 to 3 within the frame. The
  // player is then 2 away, so no step follows.
  for (const Case& c : {Case{3.0f, true, 1}, Case{3.01f, true, 1}, Case{2.99f, false, 3}}) {
    SCOPED_TRACE(c.away);
    PredatorScene s("creatures_lion.json");
    s.Frames(1);
    rt::Vector3 here = s.Position("Lion");
    s.Place("Attack/L1", here + rt::Vector3{c.away, 0, 0});
    s.Place("Attack/L2", here + rt::Vector3{0, 0, 1});  // passed in the same frame on arrival
    s.Place("Player", here + rt::Vector3{0, 0, -2});    // and the player within reach: no step
    Charge(s, 1);
    s.Frames(1);
    EXPECT_EQ(rt::Vector3::Distance(s.Position("Lion"), s.Position("Attack/L1")) < c.away, c.steps);
    EXPECT_EQ(s.Field<float>(s.Get<LionController>("Lion"), "attacknumber"), c.attacknumberAfter);
  }
}

TEST(Lion, ADeadLionStaysWhereItFell) {
  PredatorScene s("creatures_lion.json");
  s.store.SetInt(keys::kFx, 1);
  auto& lion = s.Get<LionController>("Lion");
  ASSERT_GT(s.Until([&] { return s.Field<float>(lion, "number") == 1.0f; }), 0);
  s.Frames(20);  // walking to target2, no shot yet
  s.Strike<Hit_Body>("Lion");
  s.Frames(1);
  ASSERT_TRUE(s.Field<bool>(lion, "death"));
  EXPECT_EQ(s.Clip("Lion"), "death");
  EXPECT_EQ(s.Heard("lion_cry"), 1);
  rt::Vector3 fell = s.Position("Lion");
  // The first 300 frames show that the waypoint walk has stopped; the second 300, with the shot
  // up, that the body does not hear it. Each stretch is 5 s, longer than the pauses and the
  // two-second look.
  s.Frames(300);
  FPSInputController::firestatus = true;
  s.Frames(300);
  EXPECT_EQ(s.Position("Lion"), fell);
  EXPECT_EQ(s.Clip("Lion"), "death");
  EXPECT_FALSE(s.Field<bool>(lion, "bulletfire"));
  EXPECT_EQ(PlayerHealth::playerhealth, 100.0f);
  EXPECT_EQ(VuvureCounter::killedanimals, 1);
}

// ---- The wandering bears ----

// The wandering bears' vector equality.
bool On(rt::Vector3 a, rt::Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }

// Only `keep` of the two wandering bears stays in the scene.
void OnlyBear(PredatorScene& s, const std::string& keep) {
  // Health, the kill count and the game-over flag are static and shared by both bears, so a second
  // active bear could change what a test measures about the first.
  s.Obj(keep == "Grizzly" ? "Kodiak" : "Grizzly").SetActive(false);
}

TEST(WanderingBear, RunsToOneOfTheFirstThreeAttackPointsThenToFiveNeverFourOrSix) {
  // The attack point is drawn at random, so one run would show only one choice. Twelve fixed seeds
  // try several draws and still give the same result on each run.
  for (int seed = 0; seed < 12; ++seed) {
    SCOPED_TRACE(seed);
    PredatorScene s("creatures_bear_wander.json", [seed] { rt::Random::Seed(seed); });
    OnlyBear(s, "Grizzly");
    auto& bear = s.Get<BearEnemy>("Grizzly");
    FPSInputController::firestatus = true;
    s.Frames(1);
    EXPECT_EQ(s.Clip("Grizzly"), "Run");
    // Kept as a copy, because the field itself changes to 5 once the bear has reached this point.
    int first = s.Field<int>(bear, "attackpoint");
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 3);
    // It stands exactly on the first point before it turns to the fifth, and exactly on the
    // fifth before it goes for the player.
    ASSERT_GT(s.Until([&] { return s.Field<bool>(bear, "runattack2"); }), 0);
    // On accepts a squared distance below 1e-10, which is about 0.00001 in length. Merely coming
    // near the point, as the snow bear and the lion do at 3.0, would not pass.
    EXPECT_TRUE(On(s.Position("Grizzly"), s.Position("Attack" + std::to_string(first))));
    s.Frames(1);
    EXPECT_EQ(s.Field<int>(bear, "attackpoint"), 5);
    rt::Vector3 fifth = s.Position("Attack5");
    // The bear may have left the fifth point by the time playertarget is seen, so the visit is
    // noted inside the wait, frame by frame. The flag stays true once set.
    bool stoodOnFifth = false;
    ASSERT_GT(s.Until([&] {
      stoodOnFifth = stoodOnFifth || On(s.Position("Grizzly"), fifth);
      return s.Field<bool>(bear, "playertarget");
    }),
              0);
    EXPECT_TRUE(stoodOnFifth);
    EXPECT_EQ(s.Field<int>(bear, "attackpoint"), 5);
    // Then at the player, until it bites.
    ASSERT_GT(s.Until([&] { return s.Clip("Grizzly") == "2LegsBiteAttack"; }), 0);
    EXPECT_LE(s.Field<float>(bear, "distance"), 3.0f);
  }
}

TEST(WanderingBear, WandersWhileTheShotIsDownOrThePlayerIsEightyAway) {
  PredatorScene s("creatures_bear_wander.json");
  OnlyBear(s, "Grizzly");
  auto& bear = s.Get<BearEnemy>("Grizzly");
  s.Frames(30);
  EXPECT_EQ(s.Clip("Grizzly"), "walk");
  FPSInputController::firestatus = true;
  // The range is exclusive: at exactly 80 the bear goes on walking and point stays 0, while at
  // 79.9 it runs and point becomes 1. The player is placed afresh from the bear's current position
  // each time, since the bear has moved in between.
  s.Place("Player", s.Position("Grizzly") + rt::Vector3{80, 0, 0});
  s.Frames(1);
  EXPECT_EQ(s.Clip("Grizzly"), "walk");
  EXPECT_EQ(s.Field<int>(bear, "point"), 0);
  s.Place("Player", s.Position("Grizzly") + rt::Vector3{79.9f, 0, 0});
  s.Frames(1);
  EXPECT_EQ(s.Clip("Grizzly"), "Run");
  EXPECT_EQ(s.Field<int>(bear, "point"), 1);
  // Out of range again it wanders, and back in range it carries on with the step it had.
  s.Place("Player", s.Position("Grizzly") + rt::Vector3{200, 0, 0});
  s.Frames(5);
  EXPECT_EQ(s.Clip("Grizzly"), "walk");
  s.Place("Player", s.Position("Grizzly") + rt::Vector3{0, 0, -30});
  s.Frames(1);
  EXPECT_EQ(s.Clip("Grizzly"), "Run");
  // Leaving the range did not reset point: it is still 1, so the attack resumes instead of
  // starting over with a new draw.
  EXPECT_EQ(s.Field<int>(bear, "point"), 1);
}

TEST(WanderingBear, ItsDeathCountsNothingAndMakesNoSound) {
  PredatorScene s("creatures_bear_wander.json");
  // The same setting under which the snow bear's cry is heard once, so the silence checked below
  // belongs to this bear and not to the setting.
  s.store.SetInt(keys::kFx, 1);
  s.Frames(10);
  s.Strike<Hit_Body>("Grizzly");
  s.Frames(1);
  EXPECT_TRUE(s.Field<bool>(s.Get<BearEnemy>("Grizzly"), "death"));
  EXPECT_EQ(s.Clip("Grizzly"), "die");
  EXPECT_EQ(s.Obj("Grizzly").tag(), "deadbody");
  EXPECT_FALSE(s.ColliderOn("Grizzly"));
  EXPECT_EQ(VuvureCounter::killedanimals, 0);
  EXPECT_EQ(s.Heard("bear_cry"), 0);
  rt::Vector3 fell = s.Position("Grizzly");
  s.Frames(60);
  EXPECT_EQ(s.Position("Grizzly"), fell);
}

// The bear's bite: 2.0 s later a bear still alive freezes the hunt and loses it; one killed
// in those 2.0 s does neither.
TEST(WanderingBear, ItsBiteLosesTheHuntTwoSecondsLaterUnlessItDiesFirst) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed in time" : "left alive");
    PredatorScene s("creatures_bear_wander.json");
    OnlyBear(s, "Grizzly");
    auto& bear = s.Get<BearEnemy>("Grizzly");
    s.Frames(1);
    // Skips the run over the attack points: the bear goes for the player at once and, with the
    // player 2 away, bites on the next frame.
    s.Field<bool>(bear, "playertarget") = true;
    s.Place("Player", s.Position("Grizzly") + rt::Vector3{0, 0, 2});
    FPSInputController::firestatus = true;
    s.Frames(1);
    EXPECT_EQ(s.Clip("Grizzly"), "2LegsBiteAttack");
    s.Frames(60);
    // The strike falls 60 frames after the first bite frame, halfway through the two seconds. 59
    // more frames make 119, where nothing may have happened yet in either pass, and the last one
    // makes 120.
    if (killed) s.Strike<Hit_Body>("Grizzly");
    s.Frames(59);
    EXPECT_FALSE(GUI_Controller::gameover);
    s.Frames(1);  // 2.0 s after the first bite frame
    EXPECT_EQ(GUI_Controller::gameover, !killed);
    EXPECT_EQ(GUI_Controller::missionfailed, !killed);
    // Freezing shows as a time scale of 0. When the bear was killed in time, the scale must still
    // be 1.
    EXPECT_EQ(rt::Time::timeScale(), killed ? 1.0f : 0.0f);
    EXPECT_EQ(PlayerHealth::playerhealth, 100.0f);  // its bite takes no health
  }
}

// Going for the player, the bear bites at 3.0 or nearer and runs at 6.0 a second farther off.
TEST(WanderingBear, BitesAtThreeOrNearer) {
  struct Case {
    float away;
    const char* clip;
    float step;
  };
  // In one frame at 6.0 a second the bear covers 6.0 / 60 = 0.1, which is the step expected at
  // 3.01. At exactly 3.0 it bites and must stay where it is.
  for (const Case& c : {Case{3.0f, "2LegsBiteAttack", 0}, Case{3.01f, "Run", 6.0f / 60}}) {
    SCOPED_TRACE(c.away);
    PredatorScene s("creatures_bear_wander.json");
    OnlyBear(s, "Grizzly");
    auto& bear = s.Get<BearEnemy>("Grizzly");
    s.Frames(1);
    s.Field<bool>(bear, "playertarget") = true;
    rt::Vector3 here = s.Position("Grizzly");
    s.Place("Player", here + rt::Vector3{0, 0, c.away});
    FPSInputController::firestatus = true;
    s.Frames(1);
    EXPECT_EQ(s.Clip("Grizzly"), c.clip);
    EXPECT_NEAR(rt::Vector3::Distance(s.Position("Grizzly"), here), c.step, 1e-5);
  }
}

TEST(WanderingBear, FollowsItsAttackPointWhenItMoves) {
  PredatorScene s("creatures_bear_wander.json");
  OnlyBear(s, "Grizzly");
  auto& bear = s.Get<BearEnemy>("Grizzly");
  FPSInputController::firestatus = true;
  s.Frames(1);
  const std::string point = "Attack" + std::to_string(s.Field<int>(bear, "attackpoint"));
  // The point is moved after the bear has chosen it. The bear must take the new place on the next
  // frame, so it cannot be relying on a position stored when it chose.
  rt::Vector3 moved = s.Position(point) + rt::Vector3{-30, 0, -30};
  s.Place(point, moved);
  rt::Vector3 before = s.Position("Grizzly");
  s.Frames(1);
  EXPECT_EQ(s.Field<rt::Vector3>(bear, "attackposition"), moved);
  // The distance to the point shrinks by the full step only if the bear runs straight at it. The
  // step is 4.0 / 60, about 0.067, slower than the 6.0 a second it uses when going for the player.
  EXPECT_NEAR(rt::Vector3::Distance(before, moved) - rt::Vector3::Distance(s.Position("Grizzly"), moved), 4.0f / 60,
              1e-4);
}

// The wandering bears walk at their Speed; the charging one runs at the player at its runspeed.
TEST(WanderingBears, MoveAtTheirOwnSpeeds) {
  struct Case {
    const char* bear;
    const char* field;
    bool shot;  // with the shot up and the player 20.0 away, the charging bear runs
  };
  const Case cases[] = {{"Grizzly", "Speed", false}, {"Kodiak", "Speed", false}, {"Kodiak", "runspeed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bear) + " " + c.field);
    PredatorScene s("creatures_bear_wander.json");
    OnlyBear(s, c.bear);
    // The two bears have different controller classes, so the controller is reached through the
    // base type, as the first component on the object. It has to stay first, because the speed
    // field is looked up by name on it.
    rt::Component& bear = *s.Obj(c.bear).components().front();
    // The speed is overwritten before the first frame, and one frame at 7 must then cover 7 / 60,
    // about 0.117. A bear moving by the other speed field would miss that.
    s.Field<float>(bear, c.field) = 7;
    s.Frames(1);
    rt::Vector3 here = s.Position(c.bear);
    s.Place("Player", here + rt::Vector3{20, 0, 0});
    FPSInputController::firestatus = c.shot;
    s.Frames(1);
    EXPECT_NEAR(rt::Vector3::Distance(s.Position(c.bear), here), 7.0f / 60, 1e-5);
  }
}

TEST(ChargingBear, BitesAtExactlyFiveAndWandersAtExactlyFifty) {
  struct Case {
    float away;
    const char* clip;
    bool moves;
    bool bites;
  };
  // Biting includes its limit and running excludes its own: exactly 5.0 bites, exactly 50.0 only
  // wanders. This bear's running clip is "run" in lower case, while the Grizzly's is "Run".
  const Case cases[] = {{5.0f, "2LegsBiteAttack", false, true},
                        {5.01f, "run", true, false},
                        {49.99f, "run", true, false},
                        {50.0f, "walk", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    PredatorScene s("creatures_bear_wander.json");
    OnlyBear(s, "Kodiak");
    s.Frames(1);
    // Floats hold these coordinates exactly, so adding 5 or 50 on x gives a distance of exactly
    // 5.0 or 50.0. Rounding could otherwise push a boundary case to the wrong side.
    rt::Vector3 here{4, 0.5f, 4};
    s.Place("Kodiak", here);
    s.Place("Player", here + rt::Vector3{c.away, 0, 0});
    FPSInputController::firestatus = true;
    s.Frames(1);
    EXPECT_EQ(s.Clip("Kodiak"), c.clip);
    EXPECT_EQ(s.Position("Kodiak") != here, c.moves);
    EXPECT_EQ(PlayerHealth::playerhealth < 100, c.bites);
    if (c.bites) {
      EXPECT_FLOAT_EQ(PlayerHealth::playerhealth, 99.2f);
    }
  }
}

TEST(ChargingBear, RunsAtThePlayerAndDiesCounted) {
  PredatorScene s("creatures_bear_wander.json");
  OnlyBear(s, "Kodiak");
  s.store.SetInt(keys::kFx, 1);
  FPSInputController::firestatus = true;
  ASSERT_GT(s.Until([] { return PlayerHealth::playerhealth < 100; }), 0);
  // With the bite frame that ended the wait these make ten bites at 0.8 each, 8 health in all.
  s.Frames(9);
  EXPECT_NEAR(PlayerHealth::playerhealth, 92.0f, 1e-4);
  s.Strike<Hit_Body>("Kodiak");
  s.Frames(1);
  EXPECT_EQ(s.Clip("Kodiak"), "4LegsDeath");
  EXPECT_EQ(s.Obj("Kodiak").tag(), "deadbody");
  EXPECT_FALSE(s.ColliderOn("Kodiak"));
  EXPECT_EQ(VuvureCounter::killedanimals, 1);
  EXPECT_EQ(s.Heard("bear_cry"), 1);
  // Copied from the static value right after the death. Thirty more bites would cost 24, so a dead
  // bear that went on biting would show clearly.
  float health = PlayerHealth::playerhealth;
  s.Frames(30);
  EXPECT_EQ(PlayerHealth::playerhealth, health);
}

}  // namespace
