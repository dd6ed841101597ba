// Finishing a level opens the next one; which levels a quarry has open.
#include <gtest/gtest.h>

#include <climits>

#include "platform/prefs/memory_prefs.h"
#include "progress/level_progress.h"

namespace {

// The four quarries' keys, spelt out here as installed games hold them.
struct QuarryRow {
  // Matched against the "SelectedAnimal" preference and passed to IsLevelOpen to pick the quarry.
  int code;
  // Holds a zero-based level: 0 stands for level 1, 7 for level 8.
  const char* level;
  const char* completed;
};
const QuarryRow kQuarries[] = {
    {0, "Staglevel", "StagLevelCompleted"},
    {1, "RabbitLevel", "RabbitLevelCompleted"},
    {2, "vellevel", "velLevelCompleted"},
    {3, "Boarlevel", "BoarLevelCompleted"},
};

// GoogleTest builds a new fixture for each test, so each one starts from its own store_ and no key
// carries over.
class LevelProgress : public ::testing::Test {
 protected:
  void SetUp() override { rt::Prefs::SetStore(&store_); }
  // Detaches the store before the fixture, and store_ with it, is destroyed, so Prefs is not left
  // pointing at a dead object.
  void TearDown() override { rt::Prefs::SetStore(nullptr); }
  rt::MemoryPrefStore store_;
};

struct CompletionCase {
  const char* what;
  int level;      // the quarry's level key
  int completed;  // its completed-levels key before the button
  int after;      // the completed-levels key after it
};
// The count rises by one only when the level key equals it: level 2 with count 2 gives 3, while
// level 0 with count 2 stays at 2. A key of -1 never advances, and INT_MAX stays put rather than
// overflowing.
const CompletionCase kCompletions[] = {
    {"clearing level 1 on a fresh install", 0, 0, 1},
    {"clearing the highest open level", 2, 2, 3},
    {"replaying an earlier level", 0, 1, 1},
    {"replaying level 1 with two cleared", 0, 2, 2},
    {"a level key of -1", -1, 0, 0},
    {"a level key of -1 with levels cleared", -1, 3, 3},
    {"clearing the last level", 7, 7, 8},
    {"a count at the int's limit", INT_MAX, INT_MAX, INT_MAX},
};

// Every quarry holds the same keys, so a rule that looked at the wrong quarry's keys, or
// wrote the wrong one, would show in the others.
TEST_F(LevelProgress, CompletionAdvancesOnlyTheSelectedQuarryAndOnlyFromItsHighestLevel) {
  for (const QuarryRow& quarry : kQuarries) {
    for (const CompletionCase& c : kCompletions) {
      SCOPED_TRACE(std::string(quarry.level) + ": " + c.what);
      rt::Prefs::SetInt("SelectedAnimal", quarry.code);
      for (const QuarryRow& any : kQuarries) {
        rt::Prefs::SetInt(any.level, c.level);
        rt::Prefs::SetInt(any.completed, c.completed);
      }
      // The return value must be true exactly when the count changes, so a replay and the INT_MAX
      // case both expect false.
      EXPECT_EQ(progress::CompleteSelectedLevel(), c.after != c.completed);
      for (const QuarryRow& any : kQuarries) {
        EXPECT_EQ(rt::Prefs::GetInt(any.completed), any.code == quarry.code ? c.after : c.completed) << any.completed;
        EXPECT_EQ(rt::Prefs::GetInt(any.level), c.level) << any.level;
      }
    }
  }
}

// With no keys stored, the selection and the level both read as 0, which means stag level 1. The
// key list also shows that the call stores nothing but the count.
TEST_F(LevelProgress, AFreshInstallClearsStagLevelOne) {
  EXPECT_TRUE(progress::CompleteSelectedLevel());
  EXPECT_EQ(store_.Keys(), (std::vector<std::string>{"StagLevelCompleted"}));
  EXPECT_EQ(rt::Prefs::GetInt("StagLevelCompleted"), 1);
}

TEST_F(LevelProgress, ClearReplayClear) {
  rt::Prefs::SetInt("Staglevel", 0);
  progress::CompleteSelectedLevel();
  EXPECT_EQ(rt::Prefs::GetInt("StagLevelCompleted"), 1);
  progress::CompleteSelectedLevel();  // level 1 replayed
  EXPECT_EQ(rt::Prefs::GetInt("StagLevelCompleted"), 1);
  rt::Prefs::SetInt("Staglevel", 1);
  progress::CompleteSelectedLevel();
  EXPECT_EQ(rt::Prefs::GetInt("StagLevelCompleted"), 2);
}

TEST_F(LevelProgress, CodesWithoutQuarryKeysChangeNothing) {
  for (int code : {4, 5, -1, 99}) {
    SCOPED_TRACE(code);
    rt::Prefs::SetInt("SelectedAnimal", code);
    EXPECT_FALSE(progress::CompleteSelectedLevel());
    // The store is kept across the loop, so a key wrongly written for one code would also fail the
    // codes after it.
    EXPECT_EQ(store_.Keys(), (std::vector<std::string>{"SelectedAnimal"}));
  }
}

struct OpeningCase {
  int completed;
  int highestOpen;  // levels 1 … highestOpen are open, the rest locked
};

TEST_F(LevelProgress, LevelNOpensOnceNMinusOneAreCleared) {
  // The highest open level is the count plus one, held between 1 and 8: -1 gives 1, 3 gives 4, and
  // 12 gives 8.
  const OpeningCase cases[] = {{-1, 1}, {0, 1}, {1, 2}, {3, 4}, {7, 8}, {8, 8}, {12, 8}};
  for (const QuarryRow& quarry : kQuarries) {
    for (const OpeningCase& c : cases) {
      SCOPED_TRACE(std::string(quarry.completed) + " = " + std::to_string(c.completed));
      rt::Prefs::SetInt(quarry.completed, c.completed);
      // Runs one past each end, since levels 0 and 9 must stay closed whatever the count.
      for (int number = 0; number <= 9; ++number) {
        const bool open = number >= 1 && number <= c.highestOpen;
        EXPECT_EQ(progress::IsLevelOpen(quarry.code, number), open) << "level " << number;
        EXPECT_EQ(progress::IsLevelOpenWith(c.completed, number), open) << "level " << number;
      }
      // Leaves this quarry without a count, so a later quarry's check that read this key by
      // mistake would not find a matching value.
      rt::Prefs::DeleteKey(quarry.completed);
    }
  }
}

TEST_F(LevelProgress, AQuarryWithoutKeysHasOnlyLevelOne) {
  // With every real quarry fully cleared, code 4 would open more than level 1 if it fell back on
  // any of their keys.
  for (const QuarryRow& quarry : kQuarries) rt::Prefs::SetInt(quarry.completed, 8);
  for (int number = 1; number <= 8; ++number) EXPECT_EQ(progress::IsLevelOpen(4, number), number == 1);
}

}  // namespace
