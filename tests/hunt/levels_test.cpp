// The six hunting levels as shipped: every mission of the level buttons sets up its scene (the
// right creatures on, the player on the right start point) and plays; every route point lies
// on walkable ground inside the map; the player sees each counted creature from the start; the
// snowbound pass holds the snow variants.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "creatures/bear_controller_snow.h"
#include "creatures/stag_controller_snow.h"
#include "hunt/fps_input_controller.h"
#include "hunt/gui_controller.h"
#include "hunt/mission_start.h"
#include "hunt/player_health.h"
#include "hunt/vuvure_counter.h"
#include "platform/app/game_host.h"
#include "platform/core/log.h"
#include "platform/look/terrain_look.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/terrain/terrain.h"
#include "progress/keys.h"
#include "progress/missions.h"

namespace {

// Name prefixes of each quarry's creature objects in the scenes.
const char* const kPrefix[] = {"Stag", "Rabbit", "wolf", "boar"};

bool IsQuarry(const std::string& name, int quarry) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string p = kPrefix[quarry];
  for (char& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.rfind(p, 0) == 0;
}

// The set-up component of each scene and its creature fields' count.
struct SceneSetup {
  const char* component;
  int creatures;
};
const std::map<std::string, SceneSetup> kSetups = {
    {"Level1", {"LevelController", 13}},     {"Level2", {"Level_2_Controller", 8}},
    {"Level3", {"DuckLevelController", 7}},  {"Level4", {"WolfInstantiate", 11}},
    {"Level5", {"StagInstantiate", 21}},     {"Level6", {"Level_Controller_Snow", 10}},
};

class Levels : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    dir_ = std::filesystem::temp_directory_path() / ("dinoscope-levels-" + std::to_string(::getpid()));
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_, {}});
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  rt::Engine& engine() { return host_->engine(); }

  // The creature objects of the loaded scene: every object its set-up component names.
  std::vector<rt::Object*> Creatures(const std::string& scene) {
    std::vector<rt::Object*> out;
    rt::Object* setup = engine().FindPath("Setup");
    EXPECT_TRUE(setup) << scene;
    if (!setup) return out;
    for (const auto& c : setup->components())
      for (const rt::FieldInfo* f : c->classInfo().AllFields())
        if (f->type.kind == rt::FieldKind::ObjectRef)
          if (auto* o = *static_cast<rt::Object**>(f->address(*c))) out.push_back(o);
    return out;
  }
  rt::Vector3 Eye() {
    return engine().FindPath("Player/View")->transform().position();
  }
  // Whether a ray from the eye towards the creature's body reaches it before the ground does
  // (another creature in the way only stands there for a moment).
  bool Seen(rt::Object& creature) {
    const rt::Vector3 eye = Eye();
    const rt::Vector3 body = creature.transform().Find("Body")->position();
    const rt::Vector3 d = body - eye;
    for (const rt::RaycastHit& hit : rt::Physics::RaycastAll(eye, eye + d.normalized() * (d.magnitude() + 5))) {
      if (hit.object->GetComponent<rt::Terrain>()) {
        ADD_FAILURE() << creature.name() << ": the ground at " << hit.point.x << " " << hit.point.y << " " << hit.point.z
                      << " from " << eye.x << " " << eye.y << " " << eye.z;
        return false;
      }
      for (rt::Transform* t = &hit.object->transform(); t; t = t->parent())
        if (t == &creature.transform()) return true;
    }
    return false;
  }

  std::filesystem::path dir_;
  std::unique_ptr<rt::GameHost> host_;
};

// For every mission: its creatures (and none of another quarry) are on, as many as the set-up
// block asks; the player stands on the block's start point; each counted creature is in sight
// from the eye where it was placed (the scenes place every creature in view of the start points
// that watch it, so the player finds the herd before it moves); three seconds of the hunt with
// a shot fired run without a result or a death.
TEST_F(Levels, EveryMissionSetsUpItsSceneAndPlays) {
  // Creatures each mission's block switches on.
  const std::map<std::pair<int, int>, int> on = {
      {{0, 1}, 2}, {{0, 2}, 4}, {{0, 3}, 2}, {{0, 4}, 8}, {{0, 5}, 5}, {{0, 6}, 4}, {{0, 7}, 8}, {{0, 8}, 7},
      {{1, 1}, 2}, {{1, 2}, 5}, {{1, 3}, 3}, {{1, 4}, 5}, {{1, 5}, 5}, {{1, 6}, 9}, {{1, 7}, 11}, {{1, 8}, 8},
      {{2, 1}, 2}, {{2, 2}, 3}, {{2, 3}, 2}, {{2, 4}, 4}, {{2, 5}, 5}, {{2, 6}, 6}, {{2, 7}, 6}, {{2, 8}, 7},
      {{3, 1}, 2}, {{3, 2}, 3}, {{3, 3}, 3}, {{3, 4}, 5}, {{3, 5}, 4}, {{3, 6}, 5}, {{3, 7}, 6}, {{3, 8}, 8}};
  // Start points by scene and quarry ("" where the scene has none).
  auto startOf = [](const progress::Mission& m) -> std::string {
    if (m.scene == "Level4") return m.quarry == keys::kWolf ? "wolfcampoint" : "BoarCamPoint1";
    if (m.scene == "Level6") return m.quarry == keys::kStag ? "stagcampoint" : "WolfCamPoint";
    if (m.scene == "Level5") {
      if (m.quarry == keys::kStag) return m.level == 7 ? "campoint2" : "campoint1";
      return m.level == 1 || m.level == 4 ? "Rabbitcampoint" : "Rabbitcampoint2";
    }
    return "";
  };
  for (int quarry = 0; quarry < 4; ++quarry)
    for (int level = 1; level <= 8; ++level) {
      const progress::Mission* m = progress::FindMission(quarry, level);
      ASSERT_TRUE(m);
      SCOPED_TRACE(std::string(kPrefix[quarry]) + " level " + std::to_string(level));
      // Keys left by an earlier mission of another quarry, as a player's store holds them.
      for (int other = 0; other < 4; ++other) rt::Prefs::SetInt(keys::QuarryKeysFor(other)->level, 0);
      hunt::StartMission(*m);
      const std::string scene(m->scene);
      ASSERT_TRUE(engine().LoadSceneNow(scene));
      engine().Frame(1.0f / 60);

      std::vector<rt::Object*> creatures = Creatures(scene);
      ASSERT_EQ(static_cast<int>(creatures.size()), kSetups.at(scene).creatures);
      int active = 0;
      for (rt::Object* c : creatures) {
        if (!c->activeSelf()) continue;
        ++active;
        EXPECT_TRUE(IsQuarry(c->name(), quarry)) << c->name() << " is on";
        EXPECT_TRUE(Seen(*c)) << c->name() << " cannot be seen from the start";
      }
      EXPECT_EQ(active, on.at({quarry, level}));
      EXPECT_GE(active, m->kills);
      const std::string start = startOf(*m);
      const rt::Vector3 player = engine().FindPath("Player")->transform().position();
      if (!start.empty()) {
        const rt::Transform& point = engine().FindPath("StartPoints/" + start)->transform();
        EXPECT_LT((player - point.position()).magnitude(), 1e-3f) << start;
        // The view turns towards the creatures as the start point faces.
        const rt::Vector3 forward = engine().FindPath("Player")->transform().forward();
        EXPECT_GT(rt::Vector3::Dot(forward, point.forward()), 0.999f) << start;
      }

      // The hunt runs, a shot is fired, and three seconds pass without a result.
      auto* gui = engine().FindObjectOfType<GUI_Controller>();
      ASSERT_TRUE(gui);
      gui->StartBtn();
      for (int f = 0; f < 40; ++f) engine().Frame(1.0f / 60);
      ASSERT_FALSE(GUI_Controller::gameover);
      engine().FindObjectOfType<FPSInputController>()->ShootBtn();
      EXPECT_TRUE(FPSInputController::firestatus);
      for (int f = 0; f < 180; ++f) engine().Frame(1.0f / 60);
      EXPECT_FALSE(GUI_Controller::missionfailed);
      EXPECT_FALSE(GUI_Controller::missionsuccess);
      EXPECT_EQ(VuvureCounter::totalanimals, m->kills);
      EXPECT_EQ(PlayerHealth::playerhealth, 100.0f);
    }
}

// Every waypoint, flee point, attack point and tagged target of every creature lies inside the
// map (10 m from its edge), on the ground (the wolves' 2.2 m above it, as they walk) and on a
// slope a creature walks (35 degrees at most), and no creature starts in the lake.
TEST_F(Levels, EveryRoutePointLiesOnWalkableGroundInsideTheMap) {
  for (const auto& [scene, setup] : kSetups) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine().LoadSceneNow(scene));
    const rt::Terrain* ground = rt::Terrain::activeTerrain();
    ASSERT_TRUE(ground);
    const rt::Vector3 o = ground->transform().position();
    auto check = [&](const rt::Transform& t, const std::string& what) {
      const rt::Vector3 p = t.position();
      EXPECT_TRUE(p.x > o.x + 10 && p.x < o.x + ground->size.x - 10 && p.z > o.z + 10 && p.z < o.z + ground->size.z - 10)
          << what << " is outside the map";
      const float h = ground->SampleHeight(p);
      EXPECT_TRUE(std::fabs(p.y - h) < 0.05f || std::fabs(p.y - h - 2.2f) < 0.05f) << what << " floats at " << p.y - h;
      const float slope = std::acos(std::min(1.0f, ground->SampleNormal(p).y)) * 57.29578f;
      EXPECT_LE(slope, 35.0f) << what;
    };
    int points = 0;
    for (rt::Object* c : Creatures(scene)) {
      check(c->transform(), c->name());
      for (const auto& comp : c->components())
        for (const rt::FieldInfo* f : comp->classInfo().AllFields()) {
          if (f->type.kind != rt::FieldKind::TransformRef || f->name == "myTransform" || f->name == "player" ||
              f->name == "Myself")
            continue;
          if (auto* t = *static_cast<rt::Transform**>(f->address(*comp))) {
            check(*t, c->name() + "." + f->name);
            ++points;
          }
        }
    }
    for (int i = 1; i <= 3; ++i)
      if (rt::Object* t = engine().FindWithTag("target" + std::to_string(i))) check(t->transform(), t->name());
    EXPECT_GT(points, 0);
  }
}

TEST_F(Levels, TheSnowboundPassHoldsTheSnowVariants) {
  ASSERT_TRUE(engine().LoadSceneNow("Level6"));
  for (int i = 1; i <= 4; ++i) {
    rt::Object* stag = engine().FindPath("Stag" + std::to_string(i));
    ASSERT_TRUE(stag);
    EXPECT_TRUE(stag->GetComponent<Stag_Controller_Snow>()) << stag->name();
    EXPECT_EQ(stag->components().size(), 3u) << stag->name() << ": one controller, its clips and its voice";
  }
  for (int i = 1; i <= 6; ++i) {
    rt::Object* beast = engine().FindPath("Wolf" + std::to_string(i));
    ASSERT_TRUE(beast);
    EXPECT_TRUE(beast->GetComponent<Bear_Controller_Snow>()) << beast->name();
  }
  const rt::TerrainLook* look = rt::TerrainLook::Active(&engine());
  ASSERT_TRUE(look);
  EXPECT_EQ(look->snowCover, 1.0f);
}

}  // namespace
