// Saved progress the main menu reads or writes, set to values an old, damaged or hand-edited save
// may hold (the same table as the hunt's). The menu must start and each of its screens run as
// its rules say: a missing balance starts at 10000 and any other is kept; a rifle unlocks only
// for "true"; the quarry buttons step within the quarries; levels open in order; the shop never
// sells on credit; an unreadable free-spin time counts as a spin available; the reward box
// counts an unreadable or future opening as long ago; volumes and look speed are held to their
// ranges; and every key the menu does not write keeps what it held, type and all.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/local_clock.h"
#include "platform/scenario/scenario.h"
#include "support/bad_stored_values.h"

namespace {

using badvalues::BadValue;
using badvalues::Quoted;

std::vector<std::string> MenuKeys() {
  std::vector<std::string> keys = {"Earnings",
                                   "PlayerGuns",
                                   "cGun",
                                   "SelectedAnimal",
                                   "Staglevel",
                                   "RabbitLevel",
                                   "vellevel",
                                   "Boarlevel",
                                   "StagLevelCompleted",
                                   "RabbitLevelCompleted",
                                   "velLevelCompleted",
                                   "BoarLevelCompleted",
                                   "LevelCanvas",
                                   "FX",
                                   "Music",
                                   "spin",
                                   "spinTime",
                                   "roze",
                                   "LastOpenBox",
                                   "Coins",
                                   "cash",
                                   "dinoscope.effectsVolume",
                                   "dinoscope.musicVolume",
                                   "dinoscope.lookSensitivity",
                                   "dinoscope.leftHanded"};
  for (int n = 1; n <= 7; ++n) keys.push_back("Gun" + std::to_string(n));
  return keys;
}

// The keys no screen of the menu writes in the script below.
const char* const kUntouched[] = {"cGun",
                                  "Staglevel",
                                  "RabbitLevel",
                                  "vellevel",
                                  "Boarlevel",
                                  "StagLevelCompleted",
                                  "RabbitLevelCompleted",
                                  "velLevelCompleted",
                                  "BoarLevelCompleted",
                                  "LevelCanvas",
                                  "Music",
                                  "cash",
                                  "dinoscope.effectsVolume",
                                  "dinoscope.musicVolume",
                                  "dinoscope.lookSensitivity"};

const char* const kQuarryScreens[] = {"Stag", "Rabbit", "Wolf", "Boar"};

std::string Int(long long n) { return std::to_string(n); }
std::string Percent(int n) { return std::to_string(n) + "%"; }

std::string Script(const BadValue& v) {
  const bool missing = !v.number && !v.text;
  const int read = v.number.value_or(0);  // what an int read of the value gives
  std::string s = "clock set 2026-12-24T08:00:00\n" + badvalues::SetKeys(MenuKeys(), v);
  if (v.clockBack) {
    // A free spin and an opened box just now, then the clock a year back: both moments lie ahead.
    const std::uint64_t now = rt::DateTime{2026, 12, 24, 8, 0, 0}.ticks();
    s += "pref set-int roze -1\npref set-int spin 0\n"
         "pref set-string spinTime \"12/24/2026 08:00:00\"\n"
         "pref set-string LastOpenBox \"" +
         std::to_string(now) +
         "\"\n"
         "clock advance -" +
         Int(badvalues::kYearInSeconds) + "\n";
  }
  s += "load MainMenu\nseconds 6.1\nexpect scene == MainMenu\n";

  // The balance: 10000 on the first run, else kept as it is, type and all.
  long long balance = missing || v.clockBack ? 10000 : read;
  if (missing || v.clockBack) s += "expect pref-int Earnings == 10000\n";
  else s += badvalues::ExpectKept("Earnings", v);
  s += "expect text Canvas/TopBar/CashPanel/CashText == " + Int(balance) + "\n";

  // The quarry: one step on, as far as the last quarry, and the level canvas of the one chosen.
  // Its first level is always open, the next ones as the stored count says.
  const int stored = read;
  const int quarry = stored <= 2 ? stored + 1 : stored;
  s += "press Canvas/HuntPanel/NextButton\npress Canvas/HuntPanel/HuntButton\n"
       "expect pref-int SelectedAnimal == " +
       Int(quarry) +
       "\n"
       "expect active LevelCanvas == true\n";
  if (quarry >= 0 && quarry <= 3) {
    const std::string grid = std::string("LevelCanvas/Screens/") + kQuarryScreens[quarry] + "/Grid/";
    s += "expect active LevelCanvas/Screens/" + std::string(kQuarryScreens[quarry]) + " == true\n";
    for (int level : {2, 8})
      s += "expect active " + grid + "Slot" + Int(level) + "/Lock == " + (read >= level - 1 ? "false" : "true") + "\n";
  }
  s += "press LevelCanvas/Header/BackButton\nexpect active LevelCanvas == false\n";

  // The shop, a paged viewer: rifle 1 open only when the first run wrote its flag; two pages on,
  // rifle 3, locked, leaves the chosen rifle as it was (rifle 1 when none was stored), and sells
  // for 3000 only with the cash for it; three more, rifle 6 for an ad whatever the balance, and
  // then chosen.
  const std::string shop = "Canvas/GunShopPanel/Content/";
  const auto turnPages = [&](int from, int to) {
    for (int page = from; page < to; ++page) s += "press " + shop + "Details/Rifle" + Int(page) + "/NextButton\n";
  };
  s += "press Canvas/TabStrip/GunShopTab\n"
       "expect active " +
       shop + "Buttons/Rifle1/Lock == " + (missing || v.clockBack ? "false" : "true") + "\n";
  turnPages(1, 3);
  s += "expect pref-int PlayerGuns == " + Int(read == 0 ? 1 : read) +
       "\n"
       "press " +
       shop + "Buttons/Rifle3/Lock/BuyButton\n";
  if (balance >= 3000) {
    balance -= 3000;
    s += "expect pref-int Earnings == " + Int(balance) + "\nexpect pref-string Gun3 == true\n";
  } else {
    s += "expect active Canvas/GunShopPanel/NotEnoughCash == true\n" +
         (v.text ? badvalues::ExpectKept("Earnings", v) : "expect pref-int Earnings == " + Int(balance) + "\n") +
         "press Canvas/GunShopPanel/NotEnoughCash/OkButton\n";
  }
  turnPages(3, 6);
  s += "press " + shop +
       "Buttons/Rifle6/Lock/AdButton\n"
       "expect pref-string Gun6 == true\n"
       "press " +
       shop +
       "Buttons/Rifle6/ChooseButton\n"
       "expect pref-int PlayerGuns == 6\n";

  // The wheel. Its first start grants a free spin, unless "roze" says it has started before (it
  // holds -1 in one case); a "spin" neither used (0) nor ready (1) counts as ready. A spin time
  // that lies ahead (the clock set back) counts as a spin made now: twelve hours to wait.
  const std::string wheel = "Canvas/SpinWheelPanel/";
  s += "press Canvas/TabStrip/SpinWheelTab\n";
  if (v.clockBack) {
    s += "expect pref-int spin == 0\nexpect countdown " + wheel +
         "Content/Clock/Time == 43199\n"
         "expect button-pressable " +
         wheel + "Content/SpinButton == false\n";
  } else {
    s += "expect pref-int spin == 1\n"
         "expect text " +
         wheel +
         "Content/Clock/Time == 00:00:00\n"
         "press " +
         wheel +
         "Content/SpinButton\n"
         "expect pref-int spin == 0\nexpect pref-string spinTime == \"12/24/2026 08:00:06\"\n"
         "seconds 2.1\n"
         "expect active " +
         wheel +
         "RewardPanel == true\n"
         "expect text " +
         wheel +
         "Content/Clock/Time == 11:59:57\n"
         "press " +
         wheel +
         "RewardPanel/CollectButton\n"
         "expect pref-int Coins >= " +
         Int(read) + "\n" + (read == INT_MAX ? "expect pref-int Coins == 2147483647\n" : "") + "seconds 2.6\n";
  }
  s += "press " + wheel + "Content/GoldSpinButton\n";
  if (balance >= 10) {
    balance -= 10;
    s += "expect pref-int Earnings == " + Int(balance) + "\nseconds 5.1\n";
  } else {
    s += "expect active " + wheel + "GoldPanel == true\npress " + wheel + "GoldPanel/OkButton\n";
  }

  // The box: ready whatever "LastOpenBox" holds here (unreadable, or a moment ahead of the
  // clock); it pays 100 onto the balance read with 1 as default, and then waits its hour.
  const std::string box = "Canvas/RewardBoxPanel/Content/Box";
  const long long paid = std::min<long long>((v.text && balance == 0 ? 1 : balance) + 100, INT_MAX);
  s += "press Canvas/TabStrip/RewardBoxTab\n"
       "expect text " +
       box +
       " == Ready!\n"
       "press " +
       box +
       "\n"
       "expect pref-int Earnings == " +
       Int(paid) +
       "\n"
       "press Canvas/CashEffect\n"
       "expect text " +
       box + " == \"60M 00S \"\n";

  // The settings: the bars and their texts within their ranges (full volume and the standard
  // look speed when the key holds no number), the sound switch, a quality preset, the layout.
  const int volume = v.number ? std::clamp(read, 0, 100) : 100;
  const int look = v.number ? std::clamp(read, 10, 500) : 100;
  const std::string audio = "Canvas/SettingsPanel/AudioGraphics/";
  s += "press Canvas/TabStrip/SettingsTab\n"
       "expect text " +
       audio + "Volumes/EffectsVolume/Value == " + Percent(volume) +
       "\n"
       "expect text " +
       audio + "Volumes/MusicVolume/Value == " + Percent(volume) +
       "\n"
       "press " +
       audio +
       "SoundOff\nexpect pref-int FX == 0\nexpect audio-paused == true\n"
       "press " +
       audio +
       "SoundOn\nexpect pref-int FX == 1\nexpect audio-paused == false\n"
       "press " +
       audio +
       "QualityLow\nexpect quality == 0\n"
       "press Canvas/SettingsPanel/SubTabs/ControlsTab\n"
       "expect text Canvas/SettingsPanel/Controls/Rows/LookSensitivity/Value == " +
       Percent(look) +
       "\n"
       "expect text Canvas/SettingsPanel/Controls/LeftHanded == \"LEFT-HANDED: OFF\"\n"
       "press Canvas/SettingsPanel/Controls/LeftHanded\n"
       "expect pref-int dinoscope.leftHanded == 1\n";

  // What the menu left alone comes back from the file as it was, after a quit.
  s += "restart\n";
  for (const char* key : kUntouched) s += badvalues::ExpectKept(key, v);
  if (!missing && !v.clockBack)
    for (const char* key : {"Gun1", "Gun2", "Gun7"}) s += badvalues::ExpectKept(key, v);

  // The wheel once more, after a free spin of an earlier start whose time is the value: a time
  // that cannot be read back counts as long ago, so the spin is there.
  if (!v.clockBack) {
    s += "pref set-int roze -1\npref set-int spin 0\n" +
         (missing ? std::string("pref delete spinTime\n") : badvalues::SetKeys({"spinTime"}, v)) +
         "load MainMenu\nseconds 6.1\npress Canvas/TabStrip/SpinWheelTab\n"
         "expect pref-int spin == 1\n"
         "expect text " +
         wheel + "Content/Clock/Time == 00:00:00\n";
  }
  return s;
}

TEST(BadStoredValues, TheMainMenuAndItsScreensRunByTheirRulesWhateverTheSaveHolds) {
  rt::Log::SetEcho(false);
  for (const BadValue& v : badvalues::kBadValues) {
    SCOPED_TRACE(v.what);
    rt::ScenarioRunner runner;
    testing::internal::CaptureStdout();
    const auto result =
        runner.RunText(Script(v), "menu_bad_values.scn", std::string(DINO_SOURCE_DIR) + "/tests/scenarios");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, rt::ScenarioRunner::kPassed) << output;
  }
}

}  // namespace
