// The terrain: height sampling against its grid and its own collider, the seeded recipe,
// the active terrain, bad fields, and a scene file with a terrain and colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_file.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_recipe.h"

namespace {

using rt::Vector3;

class TerrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    rt::GameHost::InstallServices(engine);
    world = engine.GetService<rt::PhysicsWorld>();
  }
  // A terrain set up as a scene would: fields first, then created.
  rt::Terrain* Make(const std::string& name, Vector3 pos, const std::function<void(rt::Terrain&)>& fields) {
    rt::Object* o = engine.CreateObject(name);
    o->transform().SetPosition(pos);
    o->SetActive(false);
    auto* t = o->AddComponent<rt::Terrain>();
    fields(*t);
    o->SetActive(true);
    return t;
  }
  rt::Terrain* Hills(int seed, Vector3 pos = {}) {
    return Make("Hills" + std::to_string(seed), pos, [seed](rt::Terrain& t) {
      t.size = {400, 60, 300};
      t.resolution = 97;
      t.seed = seed;
      t.baseHeight = 20;
      t.octaves = {{0.01f, 12}, {0.05f, 3}};
      t.ridges = {{50, 50, 350, 250, 30, 15}};
      t.flats = {{200, 150, 20, 25, 10}};
    });
  }
  static bool HasLogLine(const std::string& part) {
    for (const auto& l : rt::Log::Lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  rt::Engine engine;
  rt::PhysicsWorld* world = nullptr;
};

TEST_F(TerrainTest, SamplingIsTheGridAtGridPointsAndLinearOnTheColliderTrianglesBetween) {
  // 3 x 3 points, 10 m apart, the terrain's corner at (100, 5, 200).
  auto* t = Make("Ground", {100, 5, 200}, [](rt::Terrain& t) {
    t.size = {20, 10, 20};
    t.resolution = 3;
    t.heights = {0, 2, 4,  //
                 1, 3, 8,  //
                 2, 6, 10};
  });
  struct Case {
    float x, z;  // from the corner
    float expect;
  } cases[] = {
      {0, 0, 0},
      {10, 0, 2},
      {20, 0, 4},
      {10, 10, 3},
      {20, 20, 10},                                         // grid points
      {5, 0, 1},                                            // along an edge
      {2.5f, 2.5f, 0 + 2 * 0.25f + 1 * 0.25f},              // first triangle of the first cell
      {7.5f, 7.5f, 3 + (1 - 3) * 0.25f + (2 - 3) * 0.25f},  // its second triangle
      {5, 5, 1.5f},                                         // on the diagonal: halfway between (10,0) and (0,10)
      {-50, -50, 0},
      {99, 10, 8},  // outside: the nearest edge
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(t->SampleHeight({100 + c.x, -1000, 200 + c.z}), 5 + c.expect) << c.x << ", " << c.z;
  }
  EXPECT_EQ(t->GridHeight(2, 1), 8);
  EXPECT_EQ(t->GridPoint(2, 1), (Vector3{120, 13, 210}));
  EXPECT_EQ(t->gridResolution(), 3);
  EXPECT_EQ(t->heightGrid().size(), 9u);
  // A ray straight down meets the collider at exactly these heights, and names the terrain.
  // (A ray exactly on the far edges, x or z = 20, slips past the collider's last cell.)
  for (const Case& c : cases) {
    if (c.x < 0 || c.x >= 20 || c.z >= 20) continue;
    rt::RaycastHit hit;
    ASSERT_TRUE(world->Raycast({100 + c.x, 100, 200 + c.z}, {0, -1, 0}, 200, &hit));
    EXPECT_EQ(hit.collider, t);
    EXPECT_EQ(hit.object, &t->gameObject());
    EXPECT_NEAR(hit.point.y, 5 + c.expect, 1e-4f) << c.x << ", " << c.z;
  }
}

TEST_F(TerrainTest, RaysDownMeetTheSampledHeightAllOverAProceduralTerrain) {
  rt::Terrain* t = Hills(3, {-200, -10, -150});
  rt::Random::Seed(11);
  for (int i = 0; i < 300; ++i) {
    Vector3 p{rt::Random::Range(-200.0f, 200.0f), 0, rt::Random::Range(-150.0f, 150.0f)};
    rt::RaycastHit hit;
    ASSERT_TRUE(world->Raycast({p.x, 500, p.z}, {0, -1, 0}, 1000, &hit));
    ASSERT_EQ(hit.collider, t);
    EXPECT_NEAR(hit.point.y, t->SampleHeight(p), 2e-3f) << p.x << ", " << p.z;
    Vector3 n = t->SampleNormal(p);
    EXPECT_NEAR(Vector3::Dot(n, hit.normal), 1, 1e-3f);
  }
  // A long shot low across the ground, from above it to below it far away, meets it first
  // where the line of fire first goes under the ground.
  Vector3 from{-195, t->SampleHeight({-195, 0, 10}) + 1.5f, 10};
  Vector3 to{195, t->SampleHeight({195, 0, -10}) - 5, -10};
  auto hits = world->RaycastAll(from, to);
  ASSERT_EQ(hits.size(), 1u);  // one hit per collider, however many triangles it crosses
  EXPECT_EQ(hits[0].collider, t);
  EXPECT_NEAR(t->SampleHeight(hits[0].point), hits[0].point.y, 2e-3f);
  for (int k = 0; k < 400; ++k) {
    Vector3 p = Vector3::Lerp(from, hits[0].point, k / 400.0f);
    ASSERT_GE(p.y, t->SampleHeight(p) - 2e-3f) << "the shot passed under the ground at x " << p.x;
  }
  rt::RaycastHit closest;
  ASSERT_TRUE(world->Raycast(from, to - from, 1000, &closest));
  EXPECT_NEAR(closest.distance, hits[0].distance, 1e-3f);
}

TEST_F(TerrainTest, TheRecipeIsDeterministicForASeedAndKeepsItsFlatsAndRidges) {
  rt::Terrain* a = Hills(5);
  rt::Terrain* b = Hills(5, {1000, 0, 0});
  rt::Terrain* c = Hills(6, {2000, 0, 0});
  EXPECT_EQ(a->heightGrid(), b->heightGrid());
  EXPECT_NE(a->heightGrid(), c->heightGrid());
  // The flattened area is level at its height; the ridge stands above its surroundings.
  for (Vector3 p : {Vector3{200, 0, 150}, Vector3{212, 0, 150}, Vector3{200, 0, 138}})
    EXPECT_FLOAT_EQ(a->SampleHeight(p), 25) << p.x << ", " << p.z;
  rt::TerrainRecipe plain{97, {400, 60, 300}, 5, 20, {{0.01f, 12}, {0.05f, 3}}, {}, {}, {}};
  auto bare = rt::GrowTerrain(plain, nullptr);
  int i = 12, j = 16;  // (50, 50): where the ridge from (50, 50) to (350, 250) starts
  EXPECT_NEAR(a->GridHeight(i, j) - bare[j * 97 + i], 15, 1e-3f);
  // Heights stay within 0..size.y.
  for (float h : a->heightGrid()) {
    ASSERT_GE(h, 0);
    ASSERT_LE(h, 60);
  }
  // The noise itself: zero on whole coordinates, within -1..1, the same for the same seed.
  EXPECT_EQ(rt::TerrainNoise(3, 4, 9), 0);
  float lo = 0, hi = 0;
  for (int k = 0; k < 2000; ++k) {
    float v = rt::TerrainNoise(k * 0.37f, k * 0.11f, 9);
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  EXPECT_GE(lo, -1.01f);
  EXPECT_LE(hi, 1.01f);
  EXPECT_LT(lo, -0.3f);
  EXPECT_GT(hi, 0.3f);
}

// Waves give an exact formula: a product of sines as the sum of two waves, beside a third.
TEST_F(TerrainTest, WavesAddTheirSinesExactlyAndBadOnesAreSkipped) {
  rt::TerrainRecipe r{65, {640, 60, 640},
                      0,  30,
                      {}, {},
                      {}, {{10, 0.01f, 0.013f, -3}, {10, 0.01f, -0.013f, 1}, {5, 0.05f, 0.04f, 0}, {1, 2}}};
  std::vector<std::string> problems;
  const auto grid = rt::GrowTerrain(r, &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("waves[3] needs 4 numbers"), std::string::npos) << problems[0];
  for (int j : {0, 17, 64})
    for (int i : {0, 5, 40, 64}) {
      const float x = i * 10.0f, z = j * 10.0f, a = 0.01f * x - 1, b = 0.013f * z - 2;
      const float want = 30 + 20 * std::sin(a) * std::cos(b) + 5 * std::sin(0.05f * x + 0.04f * z);
      EXPECT_NEAR(grid[j * 65 + i], want, 1e-3f) << i << ", " << j;
    }
}

TEST_F(TerrainTest, BadFieldsAreReportedAndTheTerrainStillWorks) {
  struct Case {
    std::function<void(rt::Terrain&)> fields;
    const char* logged;
  } cases[] = {
      {[](rt::Terrain& t) {
         t.resolution = 3;
         t.heights = {1, 2, 3};
       },
       "heights has 3 values; a resolution of 3 needs 9"},
      {[](rt::Terrain& t) { t.resolution = 1; }, "resolution 1 is outside 2..4097"},
      {[](rt::Terrain& t) {
         t.resolution = 2;
         t.size = {10, 5, 10};
         t.heights = {0, 9, 1, -2};
       },
       "2 heights lie outside 0..5"},
      {[](rt::Terrain& t) {
         t.flats = {{1, 2, 3}};
       },
       "flats[0] needs 4 or 5 numbers"},
      {[](rt::Terrain& t) {
         t.ridges = {{0, 0, 1, 1, 0, 5}};
       },
       "ridges[0]: width must be above 0"},
      // Set by code, where no validator stands guard.
      {[](rt::Terrain& t) {
         t.size = {NAN, 5, 10};
       },
       "size needs an x and z extent above 0"},
      {[](rt::Terrain& t) {
         t.size = {10, 5, 1e30f};
       },
       "size is beyond the world's bound"},
  };
  int n = 0;
  for (const Case& c : cases) {
    rt::Log::Clear();
    rt::Terrain* t = Make("Bad" + std::to_string(n++), {0, 0, 0}, c.fields);
    EXPECT_TRUE(HasLogLine(c.logged)) << c.logged;
    EXPECT_TRUE(HasLogLine("Terrain on Bad")) << c.logged;
    EXPECT_GE(t->gridResolution(), 2);
    EXPECT_TRUE(std::isfinite(t->SampleHeight({1, 0, 1})));
  }
  rt::Terrain* clamped = engine.Find("Bad2")->GetComponent<rt::Terrain>();
  EXPECT_EQ(clamped->heightGrid(), (std::vector<float>{0, 5, 1, 0}));
}

TEST_F(TerrainTest, AnyFloatPositionSamplesTheNearestEdgeAndNaNTheFirstRowOrColumn) {
  // The 3 x 3 grid of the first test, its corner at (100, 5, 200).
  auto* t = Make("Ground", {100, 5, 200}, [](rt::Terrain& t) {
    t.size = {20, 10, 20};
    t.resolution = 3;
    t.heights = {0, 2, 4,  //
                 1, 3, 8,  //
                 2, 6, 10};
  });
  const float inf = INFINITY, nan = NAN;
  struct Case {
    float x, z;
    float expect;  // the grid height at the corner the point clamps to
  } cases[] = {
      {nan, nan, 0},          {nan, 210, 1},      {110, nan, 2},       {inf, inf, 10},
      {-inf, inf, 2},         {inf, -inf, 4},     {1e30f, 1e30f, 10},  {-1e30f, 210, 1},
      {3.4e38f, -3.4e38f, 4}, {-3.4e38f, nan, 0}, {1e-38f, 1e-38f, 0}, {nan, inf, 2},
  };
  rt::TerrainCell walker;
  t->SampleHeight({105, 0, 205}, walker);  // a walker that stood on the first cell
  for (const Case& c : cases) {
    const Vector3 p{c.x, nan, c.z};
    rt::TerrainCell fresh;
    EXPECT_EQ(t->SampleHeight(p), 5 + c.expect) << c.x << ", " << c.z;
    EXPECT_EQ(t->SampleHeight(p, fresh), 5 + c.expect) << c.x << ", " << c.z;
    EXPECT_EQ(t->SampleHeight(p, walker), 5 + c.expect) << c.x << ", " << c.z;
    const Vector3 n = t->SampleNormal(p);
    EXPECT_NEAR(n.magnitude(), 1, 1e-5f) << c.x << ", " << c.z;
  }
}

TEST_F(TerrainTest, HugeRecipeNumbersGrowAFiniteGridWithinItsHeights) {
  rt::TerrainRecipe recipe;
  recipe.resolution = 17;
  recipe.size = {1e5f, 50, 1e5f};
  recipe.baseHeight = 10;
  // Frequencies that push the noise's lattice past an int, amplitudes that overflow the sum.
  recipe.octaves = {{1e30f, 1e30f}, {0.001f, 3.4e38f}, {0.0013f, -3.4e38f}, {3.4e38f, 1}};
  recipe.ridges = {{0, 0, 3.4e38f, 3.4e38f, 3.4e38f, 3.4e38f}};
  recipe.flats = {{-3.4e38f, -3.4e38f, 3.4e38f, -3.4e38f, 3.4e38f}};
  for (float h : rt::GrowTerrain(recipe, nullptr)) {
    ASSERT_TRUE(h >= 0 && h <= 50) << h;
  }
  EXPECT_EQ(rt::TerrainNoise(NAN, 0.5f, 1), 0);
  EXPECT_EQ(rt::TerrainNoise(0.5f, 3e9f, 1), 0);
  EXPECT_EQ(rt::TerrainNoise(-INFINITY, 0.5f, 1), 0);
}

TEST_F(TerrainTest, TheActiveTerrainIsTheOneSwitchedOnLast) {
  EXPECT_EQ(rt::Terrain::activeTerrain(), nullptr);
  rt::Terrain* first = Hills(1);
  rt::Terrain* second = Hills(2, {500, 0, 0});
  EXPECT_EQ(rt::Terrain::activeTerrain(), second);
  second->gameObject().SetActive(false);
  EXPECT_EQ(rt::Terrain::activeTerrain(), first);
  second->gameObject().SetActive(true);
  EXPECT_EQ(rt::Terrain::activeTerrain(), second);
  first->SetEnabled(false);
  second->SetEnabled(false);
  EXPECT_EQ(rt::Terrain::activeTerrain(), nullptr);
  // A switched-off terrain is not struck either.
  EXPECT_FALSE(world->Raycast({100, 500, 100}, {0, -1, 0}, 1000, nullptr));
  first->SetEnabled(true);
  EXPECT_TRUE(world->Raycast({100, 500, 100}, {0, -1, 0}, 1000, nullptr));
}

TEST_F(TerrainTest, RebuildRegrowsTheGridAndTheColliderFollows) {
  rt::Terrain* t = Hills(4);
  std::uint64_t v = t->version();
  t->baseHeight = 40;
  t->octaves.clear();
  t->ridges.clear();
  t->flats.clear();
  t->Rebuild();
  EXPECT_GT(t->version(), v);
  EXPECT_FLOAT_EQ(t->SampleHeight({10, 0, 10}), 40);
  rt::RaycastHit hit;
  ASSERT_TRUE(world->Raycast({10, 500, 10}, {0, -1, 0}, 1000, &hit));
  EXPECT_NEAR(hit.point.y, 40, 1e-3f);
}

TEST_F(TerrainTest, SamplingThroughAWalkersCellMatchesTheGridAsItWalksAndAfterARegrowth) {
  rt::Terrain* a = Hills(4);
  rt::Terrain* b = Hills(7);  // same place and cell layout, other heights
  rt::TerrainCell cell;
  // A walk of small steps across many cells and off the edge, where the edge cell is reused.
  for (int k = 0; k < 4000; ++k) {
    Vector3 p{-20 + k * 0.11f, 0, 5 + k * 0.077f};
    ASSERT_EQ(a->SampleHeight(p, cell), a->SampleHeight(p)) << p.x << ", " << p.z;
  }
  // The same cell on another grid, and the same grid regrown, are read afresh.
  const Vector3 p{123.4f, 0, 77.7f};
  a->SampleHeight(p, cell);
  EXPECT_EQ(b->SampleHeight(p, cell), b->SampleHeight(p));
  a->SampleHeight(p, cell);
  a->baseHeight = 50;
  a->octaves.clear();
  a->ridges.clear();
  a->flats.clear();
  a->Rebuild();
  EXPECT_FLOAT_EQ(a->SampleHeight(p, cell), 50);
}

TEST_F(TerrainTest, TheMoverWalksOverHillsOnTheGround) {
  rt::Terrain* t = Hills(8);
  rt::Object* player = engine.CreateObject("Player");
  auto* mover = player->AddComponent<rt::CharacterMover>();
  player->transform().SetPosition({60, t->SampleHeight({60, 0, 60}) + 1.1f, 60});
  float vy = 0;
  const float dt = 1.0f / 60;
  for (int i = 0; i < 600; ++i) {  // 10 s at 6 m/s towards the flat
    if (!mover->isGrounded()) vy -= 20 * dt;
    mover->Move(Vector3{4.2f, vy, 4.2f} * dt);
    Vector3 p = player->transform().position();
    ASSERT_GT(p.y - 1, t->SampleHeight(p) - 0.05f) << "sank into the ground at frame " << i;
  }
  Vector3 p = player->transform().position();
  EXPECT_GT(p.x, 60 + 30);  // it got somewhere
  EXPECT_TRUE(mover->isGrounded());
  // On a slope the capsule's round foot touches uphill of its centre, a little above the
  // ground right under it.
  EXPECT_NEAR(p.y - 1, t->SampleHeight(p), 0.25f);
}

TEST_F(TerrainTest, ASceneFileWithATerrainAndCollidersLoads) {
  std::string error;
  ASSERT_TRUE(rt::LoadSceneFileNow(
      engine, std::string(DINO_SOURCE_DIR) + "/tests/scenarios/fixtures/physics_terrain.json", &error))
      << error;
  rt::Terrain* t = rt::Terrain::activeTerrain();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->gameObject().name(), "Ground");
  EXPECT_EQ(t->gridResolution(), 129);
  EXPECT_FLOAT_EQ(t->SampleHeight({0, 0, 0}), 2 + 8);  // the flat at the terrain's middle

  // A shot through the stag's head and body, front to back, then into the ground.
  Vector3 head = engine.FindPath("Stag/Head")->transform().position();
  auto hits = world->RaycastAll(head + Vector3{0, 2.5f, 10}, head + Vector3{0, -7.5f, -30});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].object->name(), "Head");
  EXPECT_EQ(hits[1].object->name(), "Body");
  EXPECT_EQ(hits[2].object->name(), "Ground");
  // The boulder's sphere is switched off in the file; its trigger capsule is there.
  rt::RaycastHit hit;
  ASSERT_TRUE(world->Raycast({5, 50, 5}, {0, -1, 0}, 100, &hit));
  EXPECT_EQ(hit.object->name(), "Boulder");
  EXPECT_EQ(dynamic_cast<rt::CapsuleCollider*>(hit.collider)->isTrigger, true);
  EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);
  // The crate falls onto the terrain and comes to rest on it.
  rt::Object* crate = engine.Find("Crate");
  for (int i = 0; i < 300; ++i) engine.Frame(rt::Engine::kFixedStep);
  Vector3 c = crate->transform().position();
  EXPECT_NEAR(c.y - 0.5f, t->SampleHeight(c), 0.3f);
  EXPECT_NEAR(crate->GetComponent<rt::Rigidbody>()->velocity().magnitude(), 0, 0.2f);
}

}  // namespace
