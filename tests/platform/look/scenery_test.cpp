// Scenery placement: the same recipe places the same items, within its area, its slope and
// height limits and its scales; the explicit list keeps its places and leaves out bad entries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/look/scenery.h"

namespace {

using rt::SceneryItem;
using rt::SceneryKind;
using rt::Vector3;

// A ground level for x < 0 and a 45° slope up towards +x beyond it (height x there).
rt::SceneryGround HalfSteep() {
  rt::SceneryGround g;
  g.height = [](float x, float) { return x < 0 ? 0.0f : x; };
  g.normal = [](float x, float) { return x < 0 ? Vector3::up() : Vector3{-1, 1, 0}.normalized(); };
  g.minX = -100, g.maxX = 100, g.minZ = -50, g.maxZ = 50;
  return g;
}

rt::SceneryRecipe Mixed(int seed) {
  rt::SceneryRecipe r;
  r.seed = seed;
  r.counts[static_cast<int>(SceneryKind::Conifer)] = 200;
  r.counts[static_cast<int>(SceneryKind::Rock)] = 150;
  r.counts[static_cast<int>(SceneryKind::Grass)] = 300;
  r.maxSlope = 30;
  r.rockMaxSlope = 60;
  return r;
}

TEST(Scenery, TheSameSeedPlacesTheSameItemsAndAnotherSeedOthers) {
  const auto a = rt::PlaceScenery(Mixed(4), HalfSteep());
  EXPECT_EQ(a, rt::PlaceScenery(Mixed(4), HalfSteep()));
  const auto b = rt::PlaceScenery(Mixed(5), HalfSteep());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  // A kind's items stay where they were when another kind's count changes.
  rt::SceneryRecipe more = Mixed(4);
  more.counts[static_cast<int>(SceneryKind::Rock)] = 10;
  auto conifers = [](const std::vector<SceneryItem>& items) {
    std::vector<SceneryItem> out;
    for (const auto& i : items)
      if (i.kind == SceneryKind::Conifer) out.push_back(i);
    return out;
  };
  EXPECT_EQ(conifers(a), conifers(rt::PlaceScenery(more, HalfSteep())));
}

TEST(Scenery, ItemsKeepToTheSlopeLimitsAndStandOnTheGround) {
  const auto items = rt::PlaceScenery(Mixed(9), HalfSteep());
  int rocksOnTheSlope = 0, plants = 0;
  for (const auto& i : items) {
    ASSERT_GE(i.position.x, -100);
    ASSERT_LE(i.position.x, 100);
    ASSERT_GE(i.position.z, -50);
    ASSERT_LE(i.position.z, 50);
    if (i.kind == SceneryKind::Rock) {
      rocksOnTheSlope += i.position.x >= 0;
      // Rocks sit a little into the ground.
      EXPECT_LT(i.position.y, (i.position.x < 0 ? 0.0f : i.position.x));
    } else {
      ++plants;
      // Plants never stand on the 45° half, and they stand on the ground.
      EXPECT_LT(i.position.x, 0) << rt::SceneryKindName(i.kind);
      EXPECT_EQ(i.position.y, 0);
    }
  }
  // Plants that found no level spot within their tries are left out, but most find one.
  EXPECT_GT(plants, 400);
  EXPECT_LE(plants, 500);
  // Rocks may lie on the slope (up to 60°).
  EXPECT_GT(rocksOnTheSlope, 30);
}

TEST(Scenery, AreaHeightAndScaleLimits) {
  rt::SceneryRecipe r;
  r.seed = 3;
  r.counts[static_cast<int>(SceneryKind::Bush)] = 100;
  r.center = {50, -20};
  r.area = {20, 10};
  r.heightRange = {10, 60};  // the slope between heights 10 and 60
  r.maxSlope = 50;
  r.scaleRange = {2, 3};
  const auto items = rt::PlaceScenery(r, HalfSteep());
  ASSERT_EQ(items.size(), 100u);
  for (const auto& i : items) {
    EXPECT_GE(i.position.x, 40);
    EXPECT_LE(i.position.x, 60);
    EXPECT_GE(i.position.z, -25);
    EXPECT_LE(i.position.z, -15);
    EXPECT_GE(i.position.y, 10);
    EXPECT_GE(i.scale, 2);  // a bush's natural size is 1
    EXPECT_LE(i.scale, 3);
  }
  // Limits no ground meets place nothing; so does a recipe without a ground.
  r.heightRange = {500, 600};
  EXPECT_TRUE(rt::PlaceScenery(r, HalfSteep()).empty());
  EXPECT_TRUE(rt::PlaceScenery(Mixed(1), rt::SceneryGround{}).empty());
}

// Lines of the log that contain `part`.
int Logged(const std::string& part) {
  int n = 0;
  for (const auto& line : rt::Log::Lines()) n += line.find(part) != std::string::npos;
  return n;
}

TEST(Scenery, ThePlacedListKeepsItsPlacesAndLeavesOutBadEntries) {
  rt::Log::SetEcho(false);
  rt::Log::Clear();
  rt::Engine engine;
  auto make = [&](const std::string& name, const std::string& kind) {
    rt::Object* o = engine.CreateObject(name);
    o->SetActive(false);
    auto* s = o->AddComponent<rt::Scenery>();
    s->placed = {{-117, -6.36f, 386, 2}, {1, 2}, {4, 5, 6, 3, 90}};
    s->placedKind = kind;
    o->SetActive(true);
    return s;
  };
  const auto items = make("Trees", "broadleaf")->PlacedItems();
  EXPECT_EQ(Logged("Scenery on Trees: placed[1] needs [x, y, z, scale]"), 1);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, SceneryKind::Broadleaf);
  EXPECT_EQ(items[0].position, (Vector3{-117, -6.36f, 386}));
  EXPECT_EQ(items[0].scale, 2);
  EXPECT_NEAR(items[1].yaw, 1.5707963f, 1e-6f);
  // An unknown kind leaves every placed item out, and says so.
  EXPECT_TRUE(make("Palms", "palm")->PlacedItems().empty());
  EXPECT_EQ(Logged("Scenery on Palms: placedKind \"palm\" is not a kind"), 1);
  // Counts out of range are clamped, with a line each.
  rt::Object* o = engine.CreateObject("Meadow");
  o->SetActive(false);
  auto* s = o->AddComponent<rt::Scenery>();
  s->grass = 2000000000;
  s->rocks = -3;
  o->SetActive(true);
  EXPECT_EQ(Logged("Scenery on Meadow: the grass count 2000000000 is outside 0..100000; using 100000"), 1);
  EXPECT_EQ(Logged("Scenery on Meadow: the rock count -3 is outside 0..100000; using 0"), 1);
  EXPECT_EQ(s->Recipe().counts[static_cast<int>(SceneryKind::Grass)], 100000);
}

}  // namespace
