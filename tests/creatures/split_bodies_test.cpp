// Creatures whose controller sits on one object and moves, animates or measures another (its
// myTransform or Myself): which object hears, is named, tagged, switched off and moved.
#include <gtest/gtest.h>

#include "creatures/bear_controller_snow.h"
#include "creatures/bear_enemy.h"
#include "creatures/rabbit_controller.h"
#include "creatures/stag_controller_snow.h"
#include "creatures/wolf_controller.h"
#include "hunt/rules/fps_input_controller.h"
#include "predator_scene.h"

namespace {

using predator_test::PredatorScene;

constexpr const char* kFixture = "creatures_split_bodies.json";

// The snow stag hears within 25.0 and the snow bear within 50.0 of the controller's own
// object (strictly), wherever their bodies are: the bodies stand 40.0 and 60.0 further on.
TEST(SplitBodies, TheSnowCreaturesHearTheShotByTheirOwnObjectsDistance) {
  struct Case {
    const char* creature;
    rt::Vector3 player;  // the controller's own object is at z 0
    bool hears;
  };
  const Case cases[] = {
      {"SnowStag", {0, 0.5f, 24.99f}, true},                                              // 15 from its body
      {"SnowStag", {0, 0.5f, 25.0f}, false},                                              // 15 from its body
      {"SnowStag", {0, 0.5f, -24.99f}, true},                                             // 65 from its body
      {"SnowBear", {-20, 0.5f, 49.99f}, true},  {"SnowBear", {-20, 0.5f, 50.0f}, false},  // 10 from its body
      {"SnowBear", {-20, 0.5f, -49.99f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.creature) + " " + std::to_string(c.player.z));
    PredatorScene s(kFixture);
    rt::Component& creature = *s.Obj(c.creature).components().front();
    s.Place("Player", c.player);
    FPSInputController::firestatus = true;
    s.Frames(1);
    EXPECT_EQ(s.Field<bool>(creature, "bulletfire"), c.hears);
  }
}

TEST(SplitBodies, AWolfDiesByItsBodysNameAndTagsItsOwnObject) {
  PredatorScene s(kFixture);
  auto& wolf = s.Get<Wolf_Controller>("Wolf");
  s.Frames(1);
  s.Strike<Hit_Body>("Wolf");  // the controller's own object's name: not the wolf's
  s.Frames(1);
  EXPECT_FALSE(s.Field<bool>(wolf, "death"));
  s.Strike<Hit_Body>("WolfBody");
  s.Frames(1);
  EXPECT_TRUE(s.Field<bool>(wolf, "death"));
  EXPECT_EQ(s.Clip("WolfBody"), "die");
  EXPECT_EQ(s.Obj("Wolf").tag(), "deadbody");
  EXPECT_NE(s.Obj("WolfBody").tag(), "deadbody");
  EXPECT_FALSE(s.ColliderOn("WolfBody"));
  EXPECT_TRUE(s.ColliderOn("Wolf"));
}

// The wandering bear and the running rabbit go by their own object's name, switch off their
// body's collider and play their death on it.
TEST(SplitBodies, TheWanderersDieByTheirOwnObjectsNameAndSwitchOffTheirBodies) {
  for (const char* creature : {"Grizzly", "Runner"}) {
    SCOPED_TRACE(creature);
    PredatorScene s(kFixture);
    const std::string body = std::string(creature) + "Body";
    rt::Component& c = *s.Obj(creature).components().front();
    s.Frames(1);
    s.Strike<Hit_Body>(body);
    s.Frames(1);
    EXPECT_FALSE(s.Field<bool>(c, "death"));
    s.Strike<Hit_Body>(creature);
    s.Frames(1);
    EXPECT_TRUE(s.Field<bool>(c, "death"));
    EXPECT_EQ(s.Clip(body), "die");
    EXPECT_EQ(s.Obj(creature).tag(), "deadbody");
    EXPECT_FALSE(s.ColliderOn(body));
    EXPECT_TRUE(s.ColliderOn(creature));
  }
}

// The wandering bear measures the player from its body, 40.0 on from its own object.
TEST(SplitBodies, TheWanderingBearMeasuresThePlayerFromItsBody) {
  struct Case {
    rt::Vector3 player;
    int point;  // 1: it runs for its first attack point; 0: it wanders on
  };
  for (const Case& c : {Case{{40, 0.5f, 119.9f}, 1}, Case{{40, 0.5f, -40}, 0}}) {
    SCOPED_TRACE(c.player.z);
    PredatorScene s(kFixture);
    auto& bear = s.Get<BearEnemy>("Grizzly");
    s.Place("Player", c.player);
    FPSInputController::firestatus = true;
    s.Frames(1);
    EXPECT_EQ(s.Field<int>(bear, "point"), c.point);
    EXPECT_EQ(s.Clip("GrizzlyBody"), c.point ? "Run" : "walk");
  }
}

// The running rabbit snaps its body to the ground and runs its own object, at Speed.
TEST(SplitBodies, TheRunningRabbitSnapsItsBodyAndRunsItsOwnObjectAtItsSpeed) {
  PredatorScene s(kFixture);
  s.Get<Rabbit_Controller>("Runner").Speed = 7;
  rt::Vector3 body = s.Position("RunnerBody");
  s.Frames(1);
  rt::Vector3 before = s.Position("Runner");
  s.Frames(1);
  EXPECT_NEAR(rt::Vector3::Distance(s.Position("Runner"), before), 7.0f / 60, 1e-5);
  EXPECT_EQ(s.Position("RunnerBody"), (rt::Vector3{body.x, 0.5f, body.z}));
}

}  // namespace
