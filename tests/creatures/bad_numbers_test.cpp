// Creatures whose positions have gone bad (NaN, infinite, huge) must not take the game down:
// the frames go on, and the ground under them still has a height.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "creature_scene.h"
#include "platform/terrain/terrain.h"

namespace {

using creature_test::CreatureScene;

TEST(BadPositions, EveryCreatureAndTheRigPlayOnFromNonFinitePositions) {
  const char* fixtures[] = {"creatures_stag.json", "creatures_wolf.json",   "creatures_bear_wander.json",
                            "creatures_lion.json", "creatures_rabbit.json", "creatures_boar.json",
                            "kit_hunt.json"};
  const float bad[] = {NAN, INFINITY, -INFINITY, 1e30f, -3.4e38f};
  for (const char* fixture : fixtures) {
    for (float v : bad) {
      CreatureScene s(fixture);
      ASSERT_TRUE(s.loaded) << fixture;
      s.Frames(30);
      // Every root with a component but the ground itself jumps to the bad position.
      int moved = 0;
      for (rt::Object* o : s.engine.AllObjects()) {
        if (o->transform().parent() || o->components().empty() || o->GetComponent<rt::Terrain>()) continue;
        o->transform().SetPosition({v, o->transform().position().y, v});
        ++moved;
      }
      ASSERT_GT(moved, 0) << fixture;
      s.Frames(120);
      if (rt::Terrain* ground = rt::Terrain::activeTerrain()) {  // the rig's range has none
        EXPECT_TRUE(std::isfinite(ground->SampleHeight({v, 0, v}))) << fixture << " at " << v;
      }
    }
  }
}

}  // namespace
