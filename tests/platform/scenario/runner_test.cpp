// The scenario runner's own behaviour: results, messages with file and line, words, comparisons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/scenario/scenario.h"

namespace {

// What one script run leaves behind: the runner's verdict and all the text it printed. Both
// matter, because a failed expectation (kFailed) and a script that could not be carried out
// (kError) are different results, and some passing cases must also print nothing.
struct Outcome {
  rt::ScenarioRunner::Result result;
  std::string output;
};

// Builds a new runner for each script. The capture opens before RunText and ends with
// GetCapturedStdout, which also gives stdout back; gtest allows one stdout capturer at a time, so
// a run must finish before the next begins. Log echo goes off first because many cases compare the
// output in full, where a single extra line would fail them.
Outcome RunScript(const std::string& script) {
  rt::Log::SetEcho(false);
  rt::ScenarioRunner runner;
  testing::internal::CaptureStdout();
  // "t.scn" is no file on disk, just the name the messages carry. The last argument is the folder
  // that relative paths in a script start from: fixtures/menu.json means
  // tests/scenarios/fixtures/menu.json in the source tree.
  auto r = runner.RunText(script, "t.scn", DINO_SOURCE_DIR "/tests/scenarios");
  return {r, testing::internal::GetCapturedStdout()};
}

// Compares the whole output, not a part of it, so the empty message of a passing case means that
// the run printed nothing. A kFailed message shows expected and actual values, while a kError
// message has "error:" after the line number.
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
      {"frames many\n", rt::ScenarioRunner::kError,
       "t.scn:1: error: frames: expected a whole number from 0 to 86400000, got \"many\"\n"},
      {"expect nothing == 1\n", rt::ScenarioRunner::kError, "t.scn:1: error: unknown expression nothing\n"},
      {"load Demo\nexpect active Nobody == true\n", rt::ScenarioRunner::kError,
       "t.scn:2: error: no object named Nobody\n"},
      {"load Demo\nset-active Canvas/PauseButton false\npress Canvas/PauseButton\n", rt::ScenarioRunner::kError,
       "t.scn:3: error: cannot press Canvas/PauseButton: Canvas/PauseButton is not active\n"},
      {"load Demo\npress Canvas/Arrivals\n", rt::ScenarioRunner::kError,
       "t.scn:2: error: cannot press Canvas/Arrivals: Canvas/Arrivals has no button\n"},
      {"load Demo\nset Canvas/PauseButton Button interactable false\npress Canvas/PauseButton\n",
       rt::ScenarioRunner::kError,
       "t.scn:3: error: cannot press Canvas/PauseButton: the button on Canvas/PauseButton is not pressable\n"},
      {"load Nowhere\n", rt::ScenarioRunner::kError,
       "t.scn:1: error: cannot load scene Nowhere: scene \"Nowhere\" is not registered\n"},
      {"static set DemoWalker.totalArrivals x\n", rt::ScenarioRunner::kError,
       "t.scn:1: error: static DemoWalker.totalArrivals is int, got \"x\"\n"},
      {"load Demo\ncall Stegosaurus DemoWalker TogglePause 3\n", rt::ScenarioRunner::kError,
       "t.scn:2: error: TogglePause takes no argument\n"},
      {"expect pref-string \"a b\" == \"\"\n", rt::ScenarioRunner::kPassed, ""},
      {"pref set-string k \"unclosed\n", rt::ScenarioRunner::kError, "t.scn:1: error: unclosed quote\n"},
  };
  for (const Case& c : cases) {
    Outcome o = RunScript(c.script);
    // The script is streamed into both checks because a failure in a loop would otherwise not tell
    // which case it came from.
    EXPECT_EQ(o.result, c.result) << c.script;
    EXPECT_EQ(o.output, c.message) << c.script;
  }
}

// Every number is finite, in its command's range and exact; names that can be misspelt and
// paths that would resolve to something else are script errors naming the line.
TEST(ScenarioRunner, BadWordsAreScriptErrors) {
  // The message here is only the middle of the output; the loop adds the file, line and "error: "
  // in front and the line break behind.
  struct Case {
    const char* script;
    const char* message;
  };
  // Several values sit just past a limit. 18446744073709551616 is 2^64, one above the largest
  // seed, and 4294967296 is 2^32, which would become 0 if cut to 32 bits. 1e39 is a finite double
  // but above the float maximum of about 3.4e38, and raycast-hit refuses it as not finite. 1e3 is
  // refused for frames although its value is whole, so the spelling counts too.
  const Case cases[] = {
      {"seconds nan\n", "seconds: expected a number from 0 to 86400, got \"nan\""},
      {"seconds inf\n", "seconds: expected a number from 0 to 86400, got \"inf\""},
      {"seconds 1e300\n", "seconds: expected a number from 0 to 86400, got \"1e300\""},
      {"seconds -0.5\n", "seconds: expected a number from 0 to 86400, got \"-0.5\""},
      {"frames 1e3\n", "frames: expected a whole number from 0 to 86400000, got \"1e3\""},
      {"fps 0\n", "fps: expected a whole number from 1 to 1000, got \"0\""},
      {"seed -1\n", "seed: expected a whole number from 0 to 18446744073709551615, got \"-1\""},
      {"pref set-int Earnings 4294967296600\n",
       "pref set-int: expected a whole number from -2147483648 to 2147483647, got \"4294967296600\""},
      {"clock advance 1e300\n", "clock advance: expected a number from -315537897599 to 315537897599, got \"1e300\""},
      {"clock advance nan\n", "clock advance: expected a number from -315537897599 to 315537897599, got \"nan\""},
      {"clock set 0001-01-01T00:00:00\nclock advance -1\n",
       "clock advance: -1 s would move the clock from 01/01/0001 00:00:00 out of the years 1 to 9999"},
      {"device quality 4294967296\n",
       "device quality: expected a whole number from -2147483648 to 2147483647, got \"4294967296\""},
      {"ads fill-rate nan\n", "ads fill-rate: expected a number from 0 to 1, got \"nan\""},
      {"ads delay nan\n", "ads delay: expected a number from 0 to 3600, got \"nan\""},
      {"ads video-length inf\n", "ads video-length: expected a number from 0 to 3600, got \"inf\""},
      {"ads seed 18446744073709551616\n",
       "ads seed: expected a whole number from 0 to 18446744073709551615, got \"18446744073709551616\""},
      {"touch 0 down nan 10\n", "touch: expected a finite number, got \"nan\""},
      {"expect raycast-hit 0 0 0 0 1e39 0 == none\n", "raycast-hit: expected a finite number, got \"1e39\""},
      {"load Demo\nset Stegosaurus DemoWalker speed nan\n", "field speed: expected a finite number, got \"nan\""},
      {"expect sound-count shoot == 0\n", "no sound clip shoot in the sound bank"},
      {"load Demo\nexpect active Canvas/PauseButton/ == true\n", "object path Canvas/PauseButton/ ends with /"},
      {"load Demo\npress /Canvas/PauseButton\n", "object path /Canvas/PauseButton starts with /"},
      {"load Demo\npress Canvas//PauseButton\n", "object path Canvas//PauseButton has an empty name between two /"},
      {"load Demo\nset Stegosaurus DemoWalker label Canvas/Arrivals/\n", "object path Canvas/Arrivals/ ends with /"},
      {"scene-file MainMenu fixtures\n", "scene-file: fixtures is a folder, not a file"},
      {"load-file fixtures/menu.json/\n", "load-file: fixtures/menu.json/ ends with /: a folder, not a file"},
      {"scene-file MainMenu fixtures/nothing.json\n", "scene-file: no file fixtures/nothing.json"},
  };
  for (const Case& c : cases) {
    Outcome o = RunScript(c.script);
    int line = 1 + static_cast<int>(std::count(c.script, c.script + std::strlen(c.script) - 1, '\n'));
    EXPECT_EQ(o.result, rt::ScenarioRunner::kError) << c.script;
    EXPECT_EQ(o.output, "t.scn:" + std::to_string(line) + ": error: " + c.message + "\n") << c.script;
  }
}

// asset-file reads with the game's loaders, so a bad file or record is refused with the
// loader's own message (tests/scenarios/asset_files.scn shows good ones at work).
TEST(ScenarioRunner, AssetFilesAreRefusedAsTheGameRefusesThem) {
  // The loaders name a file by its full path, which is the script folder from RunScript plus the
  // relative path in the command. The runner's own refusals, such as those for a folder or a file
  // that does not exist, repeat the path as the script wrote it.
  const std::string dir = DINO_SOURCE_DIR "/tests/scenarios/fixtures/assets/";
  struct Case {
    const char* line;
    std::string message;
  };
  // A refusal can come from the file's content, with a JSON pointer to the place, from a
  // well-formed file that lacks the requested name, or from the command's own words. Two cases ask
  // the same ads.json for different records: Broken is refused at /assets/1 and Stranger at
  // /assets/2, so the fault in record 1 does not hide the one in record 2.
  const Case cases[] = {
      {"asset-file model Hopper fixtures/assets/bad_model.json",
       "asset-file model: " + dir + "bad_model.json: /clips/0/tracks/Tail: no part named \"Tail\" in the model"},
      {"asset-file sound chirp fixtures/assets/bad_bank.json",
       "asset-file sound: " + dir +
           "bad_bank.json: /clips/0/length: expected a number from 0.001 to 3600, got number 0"},
      {"asset-file sound hum fixtures/assets/bank.json", "asset-file sound: " + dir + "bank.json has no clip hum"},
      {"asset-file rifle Rifle1 fixtures/assets/bad_rifles.json",
       "asset-file rifle: " + dir +
           "bad_rifles.json: /rifles/0/magazine: expected an integer from 1 to 100, got string \"three\""},
      {"asset-file rifle Rifle9 fixtures/assets/rifles.json",
       "asset-file rifle: " + dir + "rifles.json has no rifle Rifle9"},
      {"asset-file ad-config NoBanner fixtures/assets/bad_ads.json",
       "asset-file ad-config: " + dir +
           "bad_ads.json: /netwrk: unknown top-level key \"netwrk\" (expected network, assets, video, videoNetwork)"},
      {"asset-file ad-config Broken fixtures/assets/ads.json",
       "asset-file ad-config: " + dir + "ads.json: /assets/1/fields/UseBanner: expected true or false"},
      {"asset-file ad-config Stranger fixtures/assets/ads.json",
       "asset-file ad-config: " + dir + "ads.json: /assets/2: unknown asset type \"AdmobUnit\" (expected AdmobIDS)"},
      {"asset-file texture Grass fixtures/assets/bank.json",
       "asset-file: unknown kind texture (ad-config, model, rifle, sound)"},
      {"asset-file sound chirp fixtures/assets", "asset-file: fixtures/assets is a folder, not a file"},
      {"asset-file sound chirp fixtures/assets/none.json", "asset-file: no file fixtures/assets/none.json"},
  };
  for (const Case& c : cases) {
    Outcome o = RunScript(std::string(c.line) + "\n");
    EXPECT_EQ(o.result, rt::ScenarioRunner::kError) << c.line;
    EXPECT_EQ(o.output, "t.scn:1: error: " + c.message + "\n") << c.line;
  }
  // Objects of a loaded scene may hold the asset a replacement would free.
  Outcome late = RunScript("load-file fixtures/audio_menu.json\nasset-file sound shot fixtures/assets/bank.json\n");
  EXPECT_EQ(late.output,
            "t.scn:2: error: asset-file: the loaded scenes may hold the SoundClip shot already; give asset-file before "
            "loading a scene\n");
  // The same scene is loaded first, yet chirp is accepted: the refusal depends on the asset's name
  // being in use, not on a scene being loaded. Playing it once and counting 1 shows that the new
  // clip can really be used.
  EXPECT_EQ(RunScript("load-file fixtures/audio_menu.json\nasset-file sound chirp fixtures/assets/bank.json\n"
                      "audio one-shot Rifle chirp\nexpect sound-count chirp == 1\n")
                .result,
            rt::ScenarioRunner::kPassed);
}

TEST(ScenarioRunner, CrlfLinesReadAsLfLines) {
  std::ifstream in(DINO_SOURCE_DIR "/tests/scenarios/hunt_pay.scn");
  std::stringstream ss;
  ss << in.rdbuf();
  // The added print lines put values into the output, so a stray carriage return at the end of a
  // word would show up in the comparison. They cover a quoted word followed by a comment as well
  // as bare words that end a line.
  std::string lf = ss.str() + "print pref-string \"no key\"  # a comment\nprint scene\nprint time\n", crlf;
  // Each line break becomes \r\n and other characters are copied as they are, so "a\nb" turns into
  // "a\r\nb". This takes the scenario file to have plain \n line ends.
  for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  Outcome a = RunScript(lf), b = RunScript(crlf);
  // The LF run has to pass on its own first; without this check, two runs that broke in the same
  // way would count as equal.
  EXPECT_EQ(a.result, rt::ScenarioRunner::kPassed) << a.output;
  EXPECT_EQ(b.result, a.result) << b.output;
  EXPECT_EQ(b.output, a.output);
}

// seconds moves the game clock on by S also where the frame's game time is clamped (below
// 10 fps), by running more frames; at 10 fps and above it runs S x fps frames as before.
TEST(ScenarioRunner, SecondsAdvanceTheGameClockAtAnyFrameRate) {
  struct Case {
    const char* script;
    const char* time;
  };
  // The third case shows the clamp: three frames at 1 fps give 0.3 s, so a frame adds at most 0.1
  // s of game time. "seconds 3" at 1 fps therefore needs 30 frames, and "seconds 0.5" at 4 fps
  // needs 5, as its 0.25 s frames are clamped too. At 30 fps, 2.5 s is 75 unclamped frames.
  const Case cases[] = {
      {"fps 1\nseconds 3\n", "3"},      {"fps 4\nseconds 0.5\n", "0.5"},
      {"fps 1\nframes 3\n", "0.3"},  // a frame alone stays clamped
      {"fps 10\nseconds 2.5\n", "2.5"}, {"fps 30\nseconds 2.5\n", "2.5"},
  };
  for (const Case& c : cases) {
    // Uses ~= because the time is a sum of many frame steps, and steps such as 1/30 s have no
    // exact binary form.
    Outcome o = RunScript(std::string(c.script) + "expect time ~= " + c.time + "\n");
    EXPECT_EQ(o.result, rt::ScenarioRunner::kPassed) << c.script << o.output;
  }
}

// The game's strings need not be UTF-8: dump still prints them, such bytes as U+FFFD.
TEST(ScenarioRunner, DumpPrintsKeysAndValuesThatAreNotUtf8) {
  // Two kinds of bad byte: 0xFF can occur nowhere in UTF-8, and 0xC3 starts a two-byte character
  // whose second byte is missing here because the closing quote follows.
  Outcome o = RunScript("pref set-string \"k\xff\" \"v\xc3\"\ndump\n");
  EXPECT_EQ(o.result, rt::ScenarioRunner::kPassed) << o.output;
  // EF BF BD is U+FFFD in UTF-8. One replacement is expected for each bad byte, with the good
  // letters before it kept.
  EXPECT_NE(o.output.find("\"k\xef\xbf\xbd\": \"v\xef\xbf\xbd\""), std::string::npos) << o.output;
}

TEST(ScenarioRunner, ComparisonsByValue) {
  // Values are compared as what they are, not as text: 4.0 and 4 both match the same speed, and an
  // object field equals the path of the object it refers to. The ~= line differs by 0.00001 on two
  // axes and still passes.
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
  // Being 0.001 off on one axis is too much for ~=, so its tolerance lies between 0.00001 and
  // 0.001. The comparison could be made and was false, hence kFailed.
  EXPECT_EQ(RunScript("load Demo\nexpect position Stegosaurus ~= 0.001 0 0\n").result, rt::ScenarioRunner::kFailed);
  // A scene name has no order, so < cannot be evaluated at all and gives kError instead of
  // kFailed.
  EXPECT_EQ(RunScript("load Demo\nexpect scene < 3\n").result, rt::ScenarioRunner::kError);
}

// A bare name must match a single object; the runner does not pick one of several. With its parent
// in front, as in Left/Twin, the same object is found.
TEST(ScenarioRunner, AmbiguousBareNamesNeedAPath) {
  Outcome o = RunScript("load-file fixtures/twins.json\nexpect active Twin == true\n");
  EXPECT_EQ(o.result, rt::ScenarioRunner::kError);
  EXPECT_EQ(o.output, "t.scn:2: error: several objects are named Twin; give a path\n");
  EXPECT_EQ(RunScript("load-file fixtures/twins.json\nexpect active Left/Twin == true\n").result,
            rt::ScenarioRunner::kPassed);
}

TEST(ScenarioLine, WordsAndQuotes) {
  std::string err;
  // Runs of spaces count as one separator, and spaces at either end produce no empty words.
  EXPECT_EQ(rt::SplitScenarioLine("  press   Canvas/Start  ", &err),
            (std::vector<std::string>{"press", "Canvas/Start"}));
  EXPECT_EQ(rt::SplitScenarioLine("pref set-string hint \"Hunt Two Stegosaurus's\"", &err),
            (std::vector<std::string>{"pref", "set-string", "hint", "Hunt Two Stegosaurus's"}));
  // An empty pair of quotes is still a word, which lets a script compare with an empty string,
  // while the comment adds none.
  EXPECT_EQ(rt::SplitScenarioLine("x \"\" # trailing comment", &err), (std::vector<std::string>{"x", ""}));
  EXPECT_EQ(rt::SplitScenarioLine("say \"a \\\"quoted\\\" word\"", &err),
            (std::vector<std::string>{"say", "a \"quoted\" word"}));
  // In quotes \n is a line break and \\ a backslash, so a script can check a text of several lines.
  EXPECT_EQ(rt::SplitScenarioLine("x \"Reward Successfully\\nItem: a\"", &err),
            (std::vector<std::string>{"x", "Reward Successfully\nItem: a"}));
  // The script text of the last word is c\\nd. The two backslashes are taken together as one, so
  // the n after them is a plain letter and no line break results.
  EXPECT_EQ(rt::SplitScenarioLine("x \"a\\\\b\" \"c\\\\nd\"", &err), (std::vector<std::string>{"x", "a\\b", "c\\nd"}));
}

// A countdown label read as seconds: the wheel's [-]H:MM:SS and the reward box's "MMM SSS ";
// anything else is a script error that quotes the text.
TEST(ScenarioRunner, CountdownReadsBothClockFormsAndRefusesOthers) {
  // The clock form gives 123:04:05 as 123 x 3600 + 4 x 60 + 5 = 443045, so hours may pass two
  // digits, but minutes and seconds need two digits each and stay below 60. In the M/S form
  // minutes may pass 59 (1380M is 82800 s) but seconds may not. A minus is taken only by the clock
  // form, and a trailing space only by the M/S form, where it is optional.
  struct Case {
    const char* text;
    const char* seconds;  // nullptr: a script error
  } cases[] = {
      {"11:59:59", "43199"}, {"00:00:00", "0"},       {"123:04:05", "443045"}, {"-0:00:05", "-5"},
      {"04M 05S ", "245"},   {"1380M 00S ", "82800"}, {"00M 05S", "5"},        {"Ready!", nullptr},
      {"11:60:00", nullptr}, {"1:2:3", nullptr},      {"", nullptr},           {"12:00", nullptr},
      {"04M 65S ", nullptr}, {"4M 05S ", nullptr},    {"11:59:59 ", nullptr},  {"-04M 05S ", nullptr},
  };
  for (const Case& c : cases) {
    // For a text that must be refused, the 0 merely completes the command. It also catches a
    // reader that turns bad text into 0, because the script would then pass where kError is
    // expected.
    const std::string script = "load Demo\nset Canvas/Arrivals Text text \"" + std::string(c.text) +
                               "\"\nexpect countdown Canvas/Arrivals == " + (c.seconds ? c.seconds : "0") + "\n";
    Outcome o = RunScript(script);
    if (c.seconds) {
      EXPECT_EQ(o.result, rt::ScenarioRunner::kPassed) << c.text << ": " << o.output;
    } else {
      EXPECT_EQ(o.result, rt::ScenarioRunner::kError) << c.text;
      // Looks for a part of the message only; the quotes around the text make the empty case and
      // the one with a trailing space visible.
      EXPECT_NE(o.output.find(std::string("the text \"") + c.text + "\" of Canvas/Arrivals is no duration"),
                std::string::npos)
          << o.output;
    }
  }
}

}  // namespace
