// The level buttons' missions: reading "QUARRY:LEVEL", and the keys a mission writes.
#include <gtest/gtest.h>

#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/prefs.h"
#include "progress/missions.h"

namespace {

TEST(Missions, ParsingNamesAQuarryByEitherWordAndALevelFromOneToEight) {
  struct Case {
    const char* text;
    int quarry, level;  // quarry -1: refused
  };
  const Case cases[] = {
      {"stag:1", 0, 1},  {"Stegosaurus:8", 0, 8},  {"RABBIT:3", 1, 3}, {"ankylosaurus:2", 1, 2},
      {"wolf:5", 2, 5},  {"Velociraptor:7", 2, 7}, {"boar:4", 3, 4},   {"Spinosaurus:1", 3, 1},
      {"wolf:0", -1, 0}, {"wolf:9", -1, 0},        {"wolf:", -1, 0},   {"wolf:5x", -1, 0},
      {"wolf", -1, 0},   {"bear:1", -1, 0},        {":1", -1, 0},      {"wolf:-1", -1, 0},
  };
  for (const Case& c : cases) {
    std::string why;
    const progress::Mission* m = progress::ParseMission(c.text, &why);
    if (c.quarry < 0) {
      EXPECT_FALSE(m) << c.text;
      EXPECT_FALSE(why.empty()) << c.text;
      continue;
    }
    ASSERT_TRUE(m) << c.text << ": " << why;
    EXPECT_EQ(m->quarry, c.quarry) << c.text;
    EXPECT_EQ(m->level, c.level) << c.text;
  }
}

TEST(Missions, EachLevelButtonsKeysAndRecord) {
  rt::MemoryPrefStore store;
  rt::Prefs::SetStore(&store);
  // Wolf level 5 is played in the snow pass, which also hosts the stag: the stag's key is cleared.
  rt::Prefs::SetInt("Staglevel", 0);
  const progress::Mission* wolf5 = progress::FindMission(2, 5);
  ASSERT_TRUE(wolf5);
  progress::WriteMissionKeys(*wolf5);
  EXPECT_EQ(rt::Prefs::GetInt("vellevel"), 4);
  EXPECT_EQ(rt::Prefs::GetInt("Staglevel"), -1);
  EXPECT_EQ(wolf5->kills, 5);
  EXPECT_EQ(wolf5->seconds, 80);
  EXPECT_EQ(wolf5->hint, "Hunt Five Velociraptor's by sniper gun.");
  EXPECT_EQ(wolf5->scene, "Level6");
  // Stag level 5 loads the forest, which hosts the stag alone: no other key is touched.
  rt::Prefs::SetInt("RabbitLevel", 3);
  progress::WriteMissionKeys(*progress::FindMission(0, 5));
  EXPECT_EQ(rt::Prefs::GetInt("Staglevel"), 4);
  EXPECT_EQ(rt::Prefs::GetInt("RabbitLevel"), 3);
  // Only stag level 1 starts no activity indicator.
  for (int q = 0; q < 4; ++q)
    for (int l = 1; l <= 8; ++l) {
      EXPECT_EQ(progress::FindMission(q, l)->indicator, q != 0 || l != 1) << q << " " << l;
      // A recording's time limit is held to this bound, which every mission keeps.
      EXPECT_LE(progress::FindMission(q, l)->seconds, progress::kMaxMissionSeconds) << q << " " << l;
    }
  EXPECT_FALSE(progress::FindMission(4, 1));
  EXPECT_FALSE(progress::FindMission(0, 9));
  rt::Prefs::SetStore(nullptr);
}

}  // namespace
