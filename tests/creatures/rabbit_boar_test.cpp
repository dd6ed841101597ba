// The boars and rabbits: routes, the running rabbits' tour of tagged targets, and the death
// by name that all five share.
#include <gtest/gtest.h>

#include "creature_scene.h"
#include "creatures/boar_controller_idle.h"
#include "creatures/boar_controller_walk.h"
#include "creatures/rabbit_controller.h"
#include "creatures/rabbit_controller_new.h"
#include "creatures/rabbit_idle.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/hit_zones.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/physics/collider.h"
#include "progress/keys.h"

namespace {

using creature_test::CreatureScene;

// A creature of the family: its fixture, its object, and the object its body is animated on.
struct Creature {
  // Each creature gets its own scene built from this, so the counts one death leaves behind do not
  // reach the next.
  const char* fixture;
  // The scene looks the object up by this. It differs from the name for a nested object:
  // "HerdA/Grazer" is hit as "Grazer".
  const char* path;
  const char* name;  // what Hit_Body.name must hold to kill it
  const char* cry;
  // True if the creature is set on the ground each frame, even when dead. It decides the height
  // expected once HighGround rises: 2.0 if true, the old height if false.
  bool snapped;
};
// HerdB's grazer has no row of its own, because it dies along with HerdA's on the same name.
const Creature kFamily[] = {
    {"creatures_boar.json", "Boar", "Boar", "boar_cry", true},
    {"creatures_boar.json", "HerdA/Grazer", "Grazer", "boar_cry", true},
    {"creatures_rabbit.json", "RouteRabbit", "RouteRabbit", "rabbit_cry", true},
    {"creatures_rabbit.json", "Runner", "Runner", "rabbit_cry", true},
    {"creatures_rabbit.json", "Sitter", "Sitter", "rabbit_cry", false},
};

TEST(NameDeath, ABodyHitOnItsNameKillsItOnceAndCountsOneKillOnly) {
  for (const Creature& c : kFamily) {
    SCOPED_TRACE(c.path);
    CreatureScene s(c.fixture);
    // The cry depends on this setting, so it must be 1 for the counts of cries below to hold.
    s.store.SetInt(keys::kFx, 1);
    s.Frames(10);
    Hit_Body::name = c.name;
    s.Frames(1);
    EXPECT_EQ(s.Obj(c.path).tag(), "deadbody");
    EXPECT_EQ(s.Clip(c.path), "die");
    EXPECT_FALSE(s.Get<rt::Collider>(c.path).enabled());
    // A death by name raises only the total of kills; it is booked as neither a head shot nor a
    // body shot.
    EXPECT_EQ(VuvureCounter::headshoots + VuvureCounter::bodyshoots, 0);
    int killed = VuvureCounter::killedanimals;  // two for the grazers, which share a name
    EXPECT_GE(killed, 1);
    // Each death gives one cry, so the count follows the kills: 2 for the grazers and 1 for a
    // creature whose name is its own.
    EXPECT_EQ(s.Heard(c.cry), killed);
    rt::Vector3 where = s.Position(c.path);
    // Dead is final: the name hit again later counts nothing, and the body stays put.
    Hit_Body::name = "";
    s.Frames(1);
    Hit_Body::name = c.name;
    s.Frames(60);
    EXPECT_EQ(VuvureCounter::killedanimals, killed);
    EXPECT_EQ(s.Heard(c.cry), killed);
    EXPECT_EQ(s.Clip(c.path), "die");
    EXPECT_EQ(s.Position(c.path), where);
    // The ground under it rises: every one but the sitting rabbit follows it.
    s.Obj("HighGround").SetActive(true);
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.Position(c.path).y, c.snapped ? 2.0f : where.y);
  }
}

// The name is one static that both grazers read in the same frame, so the first to die must leave
// it in place for the second.
TEST(NameDeath, TwoCreaturesOfOneNameBothDieFromOneHit) {
  CreatureScene s("creatures_boar.json");
  s.Frames(2);
  Hit_Body::name = "Grazer";
  s.Frames(1);
  EXPECT_EQ(VuvureCounter::killedanimals, 2);
  EXPECT_EQ(s.Obj("HerdA/Grazer").tag(), "deadbody");
  EXPECT_EQ(s.Obj("HerdB/Grazer").tag(), "deadbody");
  EXPECT_EQ(s.Obj("Boar").tag(), "Untagged");
}

TEST(NameDeath, WithoutSoundEffectsNoCryButTheKillCounts) {
  CreatureScene s("creatures_rabbit.json");
  s.store.SetInt(keys::kFx, 0);
  s.Frames(2);
  Hit_Body::name = "Runner";
  s.Frames(1);
  EXPECT_EQ(s.Heard("rabbit_cry"), 0);
  EXPECT_EQ(VuvureCounter::killedanimals, 1);
}

// The hit is only a name left standing in the static. It outlasts the 30 frozen frames and is
// acted on in the first frame after gameover falls.
TEST(NameDeath, AHitWhileFrozenWaitsForTheHuntToRun) {
  CreatureScene s("creatures_boar.json");
  s.Frames(2);
  GUI_Controller::gameover = true;
  Hit_Body::name = "Boar";
  rt::Vector3 where = s.Position("Boar");
  s.Frames(30);
  EXPECT_EQ(VuvureCounter::killedanimals, 0);
  EXPECT_EQ(s.Position("Boar"), where);
  GUI_Controller::gameover = false;
  s.Frames(1);
  EXPECT_EQ(VuvureCounter::killedanimals, 1);
}

// One pause of a route animal: the clip played on arrival and how long it waits there.
struct Pause {
  const char* clip;
  // At 60 frames per second 180 is 3.0 s, 168 is 2.8 s and 120 is 2.0 s.
  int frames;
};

// C must have the fields `number`, `starttar` and `distance`, which are found by name. `number`
// keeps its value from arrival to the end of the pause, so the frames until it changes are the
// length of the pause. A failed ASSERT leaves only this function; the caller goes on to its next
// route.
template <class C>
void CheckRoute(const char* fixture, const char* path, const char* moveClip, const std::vector<Pause>& pauses) {
  SCOPED_TRACE(path);
  CreatureScene s(fixture);
  FPSInputController::firestatus = true;  // means nothing to them
  C& c = s.Get<C>(path);
  // These are references into the live component, so the conditions below see each frame's new
  // value.
  float& number = s.Field<float>(c, "number");
  bool& starttar = s.Field<bool>(c, "starttar");
  s.Frames(1);
  EXPECT_EQ(s.Clip(path), moveClip);
  for (std::size_t i = 0; i < pauses.size(); ++i) {
    SCOPED_TRACE(i);
    float before = number;
    // The end of the first leg shows in `starttar` falling; on later legs arrival means coming
    // within 3.0 of the waypoint.
    if (i == 0) ASSERT_GT(s.Until([&] { return !starttar; }), 0);
    else ASSERT_GT(s.Until([&] { return s.Field<float>(c, "distance") <= 3.0f; }), 0);
    EXPECT_EQ(s.Clip(path), pauses[i].clip);
    EXPECT_EQ(s.Until([&] { return number != before; }), pauses[i].frames);
    // The moving clip returns one frame after `number` changes, not in the same frame.
    s.Frames(1);
    EXPECT_EQ(s.Clip(path), moveClip);
  }
}

TEST(RouteAnimals, TheWalkingBoarAndTheRouteRabbitPauseAsTheyShould) {
  CheckRoute<BoarController_Walk>("creatures_boar.json", "Boar", "walk",
                                  {{"bite", 180}, {"idle", 168}, {"idle", 180}, {"bite", 168}, {"idle", 120}});
  CheckRoute<Rabbit_ControllerNew>("creatures_rabbit.json", "RouteRabbit", "run",
                                   {{"idle", 120}, {"swing2", 120}, {"idle", 120}, {"swing2", 168}, {"idle", 120}});
}

TEST(RouteAnimals, TheBoarsMoveThemselvesWhateverTheSceneNamed) {
  CreatureScene s("creatures_boar.json");
  EXPECT_EQ(s.Get<BoarController_Walk>("Boar").myTransform, &s.Obj("Boar").transform());
  // A waypoint stands in for anything a boar might move instead of itself: it must not have
  // shifted after 60 frames.
  rt::Vector3 t4 = s.Position("Wallow/T4");
  s.Frames(60);
  EXPECT_EQ(s.Position("Wallow/T4"), t4);
  EXPECT_EQ(s.Clip("HerdA/Grazer"), "bite");
}

// Draws the seed under which the rabbit's three picks come out as `want` says.
int SeedFor(const std::function<bool(int, int, int)>& want) {
  // The search leaves the random source in mid-sequence, so a test must seed it again with the
  // result before its scene is built.
  for (int seed = 0; seed < 10000; ++seed) {
    rt::Random::Seed(seed);
    // These draws must match the rabbit's own in number, order and bounds, or the seed found here
    // no longer predicts way1, way2 and way3.
    int a = rt::Random::Range(1, 4), b = rt::Random::Range(1, 4), c = rt::Random::Range(1, 4);
    if (want(a, b, c)) return seed;
  }
  // This marks the test as failed without stopping it, so the caller still runs on with seed 0.
  ADD_FAILURE() << "no seed found";
  return 0;
}

TEST(RunningRabbit, ToursItsPicksInTheOrderWay3Way1Way2) {
  // The picks must all differ, or two legs would show the same tag and the order could not be
  // told.
  int seed = SeedFor([](int a, int b, int c) { return a != b && b != c && a != c; });
  CreatureScene s("creatures_rabbit.json", [seed] { rt::Random::Seed(seed); });
  auto& r = s.Get<Rabbit_Controller>("Runner");
  int way1 = s.Field<int>(r, "way1"), way2 = s.Field<int>(r, "way2"), way3 = s.Field<int>(r, "way3");
  rt::Object*& current = s.Field<rt::Object*>(r, "player");
  EXPECT_EQ(current->tag(), "target" + std::to_string(way3));
  // The tour starts on way3, checked above, so way1 is the first change. With picks 1, 2, 3 the
  // tags run target3, target1, target2, target3, target1; the last two show that the tour repeats.
  for (int pick : {way1, way2, way3, way1}) {
    ASSERT_GT(s.Until([&] { return current->tag() == "target" + std::to_string(pick); }), 0);
    EXPECT_EQ(s.Clip("Runner"), "run");
  }
}

TEST(RunningRabbit, ThreeEqualPicksRunToOneTargetAndStayThere) {
  int seed = SeedFor([](int a, int b, int c) { return a == b && b == c; });
  CreatureScene s("creatures_rabbit.json", [seed] { rt::Random::Seed(seed); });
  auto& r = s.Get<Rabbit_Controller>("Runner");
  rt::Object* target = s.Field<rt::Object*>(r, "player");
  rt::Vector3& targetPosition = s.Field<rt::Vector3>(r, "targetPosition");
  // A squared distance under 1e-10 means within 0.00001 of the target.
  ASSERT_GT(s.Until([&] { return (s.Position("Runner") - targetPosition).sqrMagnitude() < 1e-10f; }), 0);
  s.Frames(1);  // snapped once more on the slope where it stopped
  rt::Vector3 on = s.Position("Runner");
  s.Frames(120);
  EXPECT_EQ(s.Position("Runner"), on);
  EXPECT_EQ(s.Field<rt::Object*>(r, "player"), target);
  // Standing at its only target, it has no clip for arrival and keeps the running one.
  EXPECT_EQ(s.Clip("Runner"), "run");
}

TEST(RunningRabbit, TwoEqualPicksRunBackAndForthBetweenTwoTargets) {
  // way1 == way2 != way3: the tour is way3, way1, way1, way3 ...
  int seed = SeedFor([](int a, int b, int c) { return a == b && b != c; });
  CreatureScene s("creatures_rabbit.json", [seed] { rt::Random::Seed(seed); });
  auto& r = s.Get<Rabbit_Controller>("Runner");
  std::string first = "target" + std::to_string(s.Field<int>(r, "way3"));
  std::string second = "target" + std::to_string(s.Field<int>(r, "way1"));
  rt::Object*& current = s.Field<rt::Object*>(r, "player");
  // It already runs for `first` when the scene is built, so the first change to wait for is
  // `second`. With picks 2, 2, 3 that is target2, target3, target2; the repeated way1 shows no
  // change of tag.
  for (const std::string& tag : {second, first, second}) ASSERT_GT(s.Until([&] { return current->tag() == tag; }), 0);
}

TEST(RunningRabbit, CreatedWhileFrozenItDoesNotStartRunning) {
  // The flag is raised before the scene is built, so the rabbit is frozen from its creation on.
  CreatureScene s("creatures_rabbit.json", [] { GUI_Controller::gameover = true; });
  EXPECT_EQ(s.Clip("Runner"), "");
  rt::Vector3 where = s.Position("Runner");
  s.Frames(30);
  EXPECT_EQ(s.Clip("Runner"), "");
  EXPECT_EQ(s.Position("Runner").x, where.x);  // snapped to the slope, but going nowhere
  EXPECT_EQ(s.Position("Runner").z, where.z);
  GUI_Controller::gameover = false;
  s.Frames(1);
  // The run must therefore be able to start in a later frame, not just at creation.
  EXPECT_EQ(s.Clip("Runner"), "run");
}

TEST(SittingRabbit, IdlesWhereTheSceneSetItAboveTheGround) {
  CreatureScene s("creatures_rabbit.json");
  rt::Vector3 where = s.Position("Sitter");
  s.Frames(60);
  // The whole position is compared, height included, since this rabbit is not snapped to the
  // ground.
  EXPECT_EQ(s.Position("Sitter"), where);
  EXPECT_EQ(s.Clip("Sitter"), "idle");
}

}  // namespace
