// A hunt played in the window, on the real (uneven) frame times, is recorded and replays to the
// same result headless and in the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "window/window_support.h"

namespace {

using namespace window_test;

TEST(ReplayWindow, AHuntPlayedInTheWindowReplaysTheSameHeadlessAndInTheWindow) {
  const auto dir = TempDir("replay-window");
  // The bot in a small window (quick to draw without a graphics card), its frames as fast as they
  // come; the window closes two seconds after the result panel (the frames are only a bound).
  GameRun played =
      Game("--no-sound --no-vsync --size 320x180 --frames 20000 --data-dir " + dir.string() + " --autoplay boar:1");
  ASSERT_EQ(played.status, 0) << played.output;
  const std::string file = (dir / "last-hunt.replay").string();
  std::ifstream in(file);
  std::string line, last;
  int steps = 0;
  bool uneven = false;
  while (std::getline(in, line)) {
    if (line.rfind("f ", 0) == 0) {
      ++steps;
      uneven = uneven || (steps > 1 && line != "f 0.016666668");
    }
    last = line;
  }
  EXPECT_EQ(last.rfind("end won kills 1 ", 0), 0u) << last;
  EXPECT_TRUE(uneven) << "every frame took exactly 1/60 s: the window's real time is not what was recorded";

  const std::string recorded = "the replay ended as recorded: " + last.substr(4);
  GameRun headless = Game("--headless --replay " + file);
  EXPECT_EQ(headless.status, 0) << headless.output;
  EXPECT_NE(headless.output.find(recorded), std::string::npos) << headless.output;
  GameRun watched = Game("--no-sound --replay " + file);
  EXPECT_EQ(watched.status, 0) << watched.output;
  EXPECT_NE(watched.output.find("frames, in the window\n"), std::string::npos) << watched.output;
  EXPECT_NE(watched.output.find(recorded), std::string::npos) << watched.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
