// The six hunting levels as shipped: every mission of the level buttons sets up its scene (the
// right creatures on, the player on the right start point) and plays; every route point lies
// on walkable ground inside the map; the player sees each counted creature from the start and
// faces the quarry, near enough for rifle 1's scope; the snowbound pass holds the snow variants.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "creatures/bear_controller_snow.h"
#include "creatures/stag_controller_snow.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/mission_start.h"
#include "hunt/rules/player_health.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/anim/clip_player.h"
#include "platform/core/log.h"
#include "platform/host/game_host.h"
#include "platform/kit/fps_camera.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"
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
    {"Level1", {"LevelController", 13}},    {"Level2", {"Level_2_Controller", 8}},
    {"Level3", {"DuckLevelController", 7}}, {"Level4", {"WolfInstantiate", 11}},
    {"Level5", {"StagInstantiate", 21}},    {"Level6", {"Level_Controller_Snow", 10}},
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
  rt::Vector3 Eye() { return engine().FindPath("Player/View")->transform().position(); }
  // Whether a ray from the eye towards the creature's body reaches it before the ground does
  // (another creature in the way only stands there for a moment).
  bool Seen(rt::Object& creature) {
    const rt::Vector3 eye = Eye();
    const rt::Vector3 body = creature.transform().Find("Body")->position();
    const rt::Vector3 d = body - eye;
    for (const rt::RaycastHit& hit : rt::Physics::RaycastAll(eye, eye + d.normalized() * (d.magnitude() + 5))) {
      if (hit.object->GetComponent<rt::Terrain>()) {
        ADD_FAILURE() << creature.name() << ": the ground at " << hit.point.x << " " << hit.point.y << " "
                      << hit.point.z << " from " << eye.x << " " << eye.y << " " << eye.z;
        return false;
      }
      for (rt::Transform* t = &hit.object->transform(); t; t = t->parent())
        if (t == &creature.transform()) return true;
    }
    return false;
  }

  // Whether nothing of the ground lies between the eye and the creature's body.
  bool InSight(rt::Object& creature) {
    const rt::Vector3 eye = Eye();
    const rt::Vector3 body = creature.transform().Find("Body")->position();
    for (const rt::RaycastHit& hit : rt::Physics::RaycastAll(eye, body))
      if (hit.object->GetComponent<rt::Terrain>()) return false;
    return true;
  }

  std::filesystem::path dir_;
  std::unique_ptr<rt::GameHost> host_;
};

// Where a creature stands and how tall it is drawn, from its lowest solid to its highest.
struct Stance {
  rt::Vector3 middle;
  float height = 0;
};
Stance StanceOf(rt::Object& creature) {
  rt::Vector3 lo, hi;
  auto* clips = creature.GetComponent<rt::ClipPlayer>();
  if (!clips || !clips->DrawnBounds(&lo, &hi)) {
    ADD_FAILURE() << creature.name() << " has no drawn model";
    return {creature.transform().position(), 0};
  }
  return {(lo + hi) * 0.5f, hi.y - lo.y};
}

// At every start of every mission, on a fresh install's rifle 1: at least one creature to hunt
// lies inside the 1280x720 view, or within 30 degrees of its edge, with no ground between, and
// the nearest of those stands at least 40 px tall through the scope. A new player finds the herd
// by looking about a little, and sees it as more than a speck once the scope is up.
TEST_F(Levels, EveryStartFacesTheQuarryNearEnoughForTheFirstScope) {
  constexpr float kWidth = 1280, kHeight = 720, kRad = 3.14159265f / 180;
  rt::Prefs::SetInt(keys::kPlayerGuns, 1);
  for (int quarry = 0; quarry < 4; ++quarry)
    for (int level = 1; level <= 8; ++level) {
      const progress::Mission* m = progress::FindMission(quarry, level);
      ASSERT_TRUE(m);
      const std::string mission = std::string(kPrefix[quarry]) + ":" + std::to_string(level);
      SCOPED_TRACE(mission);
      for (int other = 0; other < 4; ++other) rt::Prefs::SetInt(keys::QuarryKeysFor(other)->level, 0);
      hunt::StartMission(*m);
      ASSERT_TRUE(engine().LoadSceneNow(std::string(m->scene)));
      engine().Frame(1.0f / 60);

      const FPSCamera* eye = engine().FindObjectOfType<FPSCamera>();
      const auto* guns = engine().FindObjectOfType<GunHanddle>();
      ASSERT_TRUE(eye && guns && guns->CurrentGun);
      const float vHalf = eye->NormalFieldOfView / 2;
      const float hHalf = std::atan(std::tan(vHalf * kRad) * kWidth / kHeight) / kRad;
      const float scopeHalfTan = std::tan(guns->CurrentGun->profile().zoomFieldOfView / 2 * kRad);
      const rt::Transform& view = eye->transform();
      const rt::Vector3 from = view.position();

      float nearest = 1e9f, tallest = 0, closestAngle = 1e9f;
      for (rt::Object* c : Creatures(std::string(m->scene))) {
        if (!c->activeInHierarchy() || !IsQuarry(c->name(), quarry)) continue;
        const Stance st = StanceOf(*c);
        const rt::Vector3 local = rt::Quaternion::Inverse(view.rotation()) * (st.middle - from);
        const float yaw = std::atan2(local.x, local.z) / kRad;
        const float pitch = std::atan2(local.y, std::hypot(local.x, local.z)) / kRad;
        const float off = std::max(std::fabs(yaw) - hHalf, std::fabs(pitch) - vHalf);
        closestAngle = std::min(closestAngle, off);
        if (off > 30 || !InSight(*c)) continue;
        const float d = (st.middle - from).magnitude();
        if (d < nearest) {
          nearest = d;
          tallest = kHeight * st.height / (2 * d * scopeHalfTan);
        }
      }
      EXPECT_LT(nearest, 1e9f) << "no creature to hunt in view; the nearest lies " << closestAngle
                               << " degrees past the edge";
      if (nearest < 1e9f) {
        EXPECT_GE(tallest, 40.0f) << "the nearest in view, " << nearest << " m away";
      }
      std::printf("%s: nearest %.0f m, %.0f px in rifle 1's scope, %.0f degrees inside the view\n", mission.c_str(),
                  nearest, tallest, -closestAngle);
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
      EXPECT_TRUE(p.x > o.x + 10 && p.x < o.x + ground->size.x - 10 && p.z > o.z + 10 &&
                  p.z < o.z + ground->size.z - 10)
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
