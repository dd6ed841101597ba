// The scenario runner's own behaviour: results, messages with file and line, words, comparisons.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/scenario/scenario.h"

namespace {

struct Outcome {
  rt::ScenarioRunner::Result result;
  std::string output;
};

Outcome RunScript(const std::string& script) {
  rt::Log::SetEcho(false);
  rt::ScenarioRunner runner;
  testing::internal::CaptureStdout();
  auto r = runner.RunText(script, "t.scn", DINO_SOURCE_DIR "/tests/scenarios");
  return {r, testing::internal::GetCapturedStdout()};
}

TEST(ScenarioRunner, ResultsAndMessagesNameTheFileAndLine) {
  struct Case {
    const char* script;
    rt::ScenarioRunner::Result result;
    const char* message;
  };
  const Case cases[] = {
      {"pref set-int A 1\nexpect pref-int A == 1\n", rt::ScenarioRunner::kPassed, ""},
      {"\n# comment\nexpect pref-int A == 2\n", rt::ScenarioRunner::kFailed,
       "t.scn:3: expect pref-int A == 2 failed\n  expected: 2\n  actual:   0\n"},
      {"jump high\n", rt::ScenarioRunner::kError, "t.scn:1: error: unknown command jump\n"},
      {"frames many\n", rt::ScenarioRunner::kError, "t.scn:1: error: frames: not a whole number: \"many\"\n"},
      {"expect nothing == 1\n", rt::ScenarioRunner::kError, "t.scn:1: error: unknown expression nothing\n"},
      {"load Demo\nexpect active Nobody == true\n", rt::ScenarioRunner::kError, "t.scn:2: error: no object named Nobody\n"},
      {"load Demo\nset-active Canvas/PauseButton false\npress Canvas/PauseButton\n", rt::ScenarioRunner::kError,
       "t.scn:3: error: cannot press Canvas/PauseButton: Canvas/PauseButton is not active\n"},
      {"load Demo\npress Canvas/Arrivals\n", rt::ScenarioRunner::kError,
       "t.scn:2: error: cannot press Canvas/Arrivals: Canvas/Arrivals has no button\n"},
      {"load Demo\nset Canvas/PauseButton Button interactable false\npress Canvas/PauseButton\n", rt::ScenarioRunner::kError,
       "t.scn:3: error: cannot press Canvas/PauseButton: the button on Canvas/PauseButton is not pressable\n"},
      {"load Nowhere\n", rt::ScenarioRunner::kError, "t.scn:1: error: cannot load scene Nowhere: scene \"Nowhere\" is not registered\n"},
      {"static set DemoWalker.totalArrivals x\n", rt::ScenarioRunner::kError,
       "t.scn:1: error: static DemoWalker.totalArrivals is int, got \"x\"\n"},
      {"load Demo\ncall Stegosaurus DemoWalker TogglePause 3\n", rt::ScenarioRunner::kError,
       "t.scn:2: error: TogglePause takes no argument\n"},
      {"expect pref-string \"a b\" == \"\"\n", rt::ScenarioRunner::kPassed, ""},
      {"pref set-string k \"unclosed\n", rt::ScenarioRunner::kError, "t.scn:1: error: unclosed quote\n"},
  };
  for (const Case& c : cases) {
    Outcome o = RunScript(c.script);
    EXPECT_EQ(o.result, c.result) << c.script;
    EXPECT_EQ(o.output, c.message) << c.script;
  }
}

TEST(ScenarioRunner, ComparisonsByValue) {
  const char* passing =
      "load Demo\n"
      "expect position Stegosaurus == 0 0 0\n"
      "expect position Stegosaurus ~= 0.00001 0 -0.00001\n"
      "expect field Stegosaurus DemoWalker speed == 4.0\n"
      "expect field Stegosaurus DemoWalker speed > 3.5\n"
      "expect field Stegosaurus DemoWalker speed <= 4\n"
      "expect field Stegosaurus DemoWalker label == Canvas/Arrivals\n"
      "expect timescale == 1\n"
      "expect tag Stegosaurus != Player\n";
  Outcome o = RunScript(passing);
  EXPECT_EQ(o.result, rt::ScenarioRunner::kPassed) << o.output;
  EXPECT_EQ(RunScript("load Demo\nexpect position Stegosaurus ~= 0.001 0 0\n").result, rt::ScenarioRunner::kFailed);
  EXPECT_EQ(RunScript("load Demo\nexpect scene < 3\n").result, rt::ScenarioRunner::kError);
}

TEST(ScenarioRunner, AmbiguousBareNamesNeedAPath) {
  Outcome o = RunScript("load-file fixtures/twins.json\nexpect active Twin == true\n");
  EXPECT_EQ(o.result, rt::ScenarioRunner::kError);
  EXPECT_EQ(o.output, "t.scn:2: error: several objects are named Twin; give a path\n");
  EXPECT_EQ(RunScript("load-file fixtures/twins.json\nexpect active Left/Twin == true\n").result, rt::ScenarioRunner::kPassed);
}

TEST(ScenarioLine, WordsAndQuotes) {
  std::string err;
  EXPECT_EQ(rt::SplitScenarioLine("  press   Canvas/Start  ", &err), (std::vector<std::string>{"press", "Canvas/Start"}));
  EXPECT_EQ(rt::SplitScenarioLine("pref set-string hint \"Hunt Two Stegosaurus's\"", &err),
            (std::vector<std::string>{"pref", "set-string", "hint", "Hunt Two Stegosaurus's"}));
  EXPECT_EQ(rt::SplitScenarioLine("x \"\" # trailing comment", &err), (std::vector<std::string>{"x", ""}));
  EXPECT_EQ(rt::SplitScenarioLine("say \"a \\\"quoted\\\" word\"", &err), (std::vector<std::string>{"say", "a \"quoted\" word"}));
}

}  // namespace
