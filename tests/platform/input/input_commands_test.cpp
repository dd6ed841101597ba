// The scenario language's input and widget commands: bad arguments and impossible events are
// script errors that say what was wrong.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/scenario/scenario.h"

namespace {

// Feeds short scenario scripts to a new runner and checks both the result code and the exact text
// printed to standard output. The first test expects errors, each starting with the script name
// and line number; the second expects a script of a tap and several checks to pass.
TEST(InputCommands, MistakesAreScriptErrorsWithAReason) {
  rt::Log::SetEcho(false);
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"touch 0 up 1 1\n", "t.scn:1: error: touch: finger 0 is not down\n"},
      {"touch 0 down 1 1\ntouch 0 down 2 2\n", "t.scn:2: error: touch: finger 0 is already down\n"},
      {"touch 0 press 1 1\n", "t.scn:1: error: usage: touch ID down|move|up X Y | touch ID cancel\n"},
      {"touch -2 down 1 1\n", "t.scn:1: error: touch: finger ids are 0 and up, got -2\n"},
      {"tap x 1\n", "t.scn:1: error: tap: expected a finite number, got \"x\"\n"},
      {"drag 0 0 0 10 10 0\n", "t.scn:1: error: drag: expected a whole number from 1 to 1000000, got \"0\"\n"},
      {"pointer up 1 1\n", "t.scn:1: error: pointer: the pointer is not down\n"},
      {"key Shift down\n", "t.scn:1: error: no key named Shift (LeftShift, Space, W, Alpha1, ...)\n"},
      {"key Space up\n", "t.scn:1: error: key: key Space is not down\n"},
      {"axis Horizontal fast\n", "t.scn:1: error: axis: expected a finite number, got \"fast\"\n"},
      {"screen 0 720\n", "t.scn:1: error: screen: expected a whole number from 1 to 65536, got \"0\"\n"},
      {"load-file fixtures/ui_screen.json\nexpect image-fill Canvas/Fire == 1\n",
       "t.scn:2: error: no image on Canvas/Fire\n"},
      {"load-file fixtures/ui_screen.json\nexpect scrollbar Canvas/Gauge == 1\n",
       "t.scn:2: error: no scroll bar on Canvas/Gauge\n"},
  };
  for (const Case& c : cases) {
    rt::ScenarioRunner runner;
    // Capture has to start before RunText and be collected after it, or the message would go to
    // the console.
    testing::internal::CaptureStdout();
    // "t.scn" is only the label shown in messages. The last argument is the folder where load-file
    // looks for the fixtures.
    auto r = runner.RunText(c.script, "t.scn", DINO_SOURCE_DIR "/tests/scenarios");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, rt::ScenarioRunner::kError) << c.script;
    EXPECT_EQ(out, c.message) << c.script;
  }
}

TEST(InputCommands, TapPressesWhatIsThereInTwoFrames) {
  rt::Log::SetEcho(false);
  rt::ScenarioRunner runner;
  testing::internal::CaptureStdout();
  // A tap takes two frames of 1/60 s, hence a time near 0.0333333, and leaves finger 0 in its
  // Ended phase.
  auto r = runner.RunText(
      "load-file fixtures/ui_screen.json\n"
      "tap 1180 100\n"
      "expect image-fill Canvas/Gauge == 0.25\n"
      "expect touch-phase 0 == Ended\n"
      "expect time ~= 0.0333333\n"
      "expect button-pressable Canvas/Fire == true\n",
      "t.scn", DINO_SOURCE_DIR "/tests/scenarios");
  std::string out = testing::internal::GetCapturedStdout();
  // The captured output is attached so that a failure shows which expectation the script broke.
  EXPECT_EQ(r, rt::ScenarioRunner::kPassed) << out;
}

}  // namespace
