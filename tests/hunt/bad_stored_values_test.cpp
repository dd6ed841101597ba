// Saved progress the hunt reads or writes, set to values an old, damaged or hand-edited save may
// hold: each key missing, at the int's ends, holding text where an int belongs (empty, not
// UTF-8, a date in another culture), and the device clock set back a year. Both hunt fixtures
// must play without a fault, and the hunt must do what its rules say: a balance it reads as 0 is
// started at the hunt's 600, any other is kept; a won hunt never lowers it; effects are off
// unless "FX" holds 1; a key the hunt does not write keeps what it held, type and all.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scenario/scenario.h"
#include "support/bad_stored_values.h"

namespace {

// Every key of the saved progress that a hunt reads or writes.
const char* const kHuntKeys[] = {"Earnings",
                                 "SelectedAnimal",
                                 "Staglevel",
                                 "RabbitLevel",
                                 "vellevel",
                                 "Boarlevel",
                                 "StagLevelCompleted",
                                 "RabbitLevelCompleted",
                                 "velLevelCompleted",
                                 "BoarLevelCompleted",
                                 "FX",
                                 "Music",
                                 "PlayerGuns",
                                 "Gun",
                                 "Shoot",
                                 "LevelCanvas",
                                 "dinoscope.effectsVolume",
                                 "dinoscope.musicVolume",
                                 "dinoscope.lookSensitivity",
                                 "dinoscope.leftHanded"};
// The keys a won hunt of the fixture writes: every other one must keep its stored value.
const char* const kWrittenByTheHunt[] = {"Earnings", "Shoot", "LevelCanvas"};

using badvalues::BadValue;
using badvalues::kBadValues;
using badvalues::Quoted;

std::string SetKeys(const BadValue& v) {
  return badvalues::SetKeys(std::vector<std::string>(std::begin(kHuntKeys), std::end(kHuntKeys)), v);
}

// A won hunt of the small fixture, with a shot fired, and what the rules say of it; then a few
// seconds of the whole hunt, firing, on the same values.
std::string Script(const BadValue& v) {
  const int read = v.number.value_or(0);  // what an int read of the value gives
  const long long balance = read == 0 ? 600 : read;
  std::string s = "scene-file MainMenu fixtures/menu.json\n" + SetKeys(v);
  if (v.clockBack) s += "clock advance -" + std::to_string(badvalues::kYearInSeconds) + "\n";
  s += "static set VuvureCounter.totalanimals 2\n"
       "static set GUI_Controller.time_Limit 40\n"
       "load-file fixtures/hunt.json\n"
       "frames 1\n"
       "expect pref-int Earnings == " +
       std::to_string(balance) +
       "\n"
       "press Canvas/Briefing/StartButton\n"
       "seconds 1\n"
       "expect static GUI_Controller.gameover == false\n"
       "key Mouse0 down\nframes 2\nkey Mouse0 up\nframes 1\n"
       "static set VuvureCounter.killedanimals 2\n"
       "seconds 2.2\n"
       "expect static GUI_Controller.missionsuccess == true\n"
       "expect pref-int Earnings >= " +
       std::to_string(balance) +
       "\n"
       "expect sound-count success == 0\n";
  if (read == INT_MAX) s += "expect pref-int Earnings == 2147483647\n";
  for (const char* key : kHuntKeys) {
    bool written = false;
    for (const char* w : kWrittenByTheHunt) written = written || std::string(w) == key;
    if (!written) s += badvalues::ExpectKept(key, v);
  }
  s += "restart\n" + SetKeys(v) +
       "static set VuvureCounter.totalanimals 2\n"
       "static set GUI_Controller.time_Limit 40\n"
       "load-file fixtures/whole_hunt.json\n"
       "frames 1\n"
       "press Canvas/Briefing/StartButton\n"
       "seconds 1\n"
       "key Mouse0 down\nframes 2\nkey Mouse0 up\n"
       "seconds 2\n"
       "expect static GUI_Controller.gameover == false\n";
  return s;
}

TEST(BadStoredValues, BothHuntsPlayAndKeepToTheirRulesWhateverTheSaveHolds) {
  rt::Log::SetEcho(false);
  for (const BadValue& v : kBadValues) {
    SCOPED_TRACE(v.what);
    rt::ScenarioRunner runner;
    testing::internal::CaptureStdout();
    const auto result = runner.RunText(Script(v), "bad_values.scn", std::string(DINO_SOURCE_DIR) + "/tests/scenarios");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, rt::ScenarioRunner::kPassed) << output;
  }
}

}  // namespace
