// The two executables as a user runs them: usage, folders given as files, a missing TMPDIR.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <cctype>

// The emulator that runs this build's programs (a cross build's), or "".
#ifndef DINO_RUN_PREFIX
#define DINO_RUN_PREFIX ""
#endif

namespace {

struct ToolRun {
  int status;          // the exit status, or -1 when the tool did not exit normally (a crash)
  std::string output;  // stdout and stderr
};

// Runs a tool of the build with `env` (arguments of env(1)) before it.
ToolRun Tool(const std::string& env, const std::string& tool, const std::string& args) {
  std::string cmd = "env " + env + " " DINO_RUN_PREFIX " " DINO_TOOLS_DIR "/" + tool + " " + args + " 2>&1";
  ToolRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

const std::string kScenarios = DINO_SOURCE_DIR "/tests/scenarios";

TEST(Tools, UsageAndBadOptions) {
  for (const char* tool : {"dinoscope-scenario", "dinoscope"}) {
    ToolRun r = Tool("", tool, "--help");
    EXPECT_EQ(r.status, 0) << tool;
    EXPECT_EQ(r.output.rfind(std::string("usage: ") + tool, 0), 0u) << r.output;
  }
  ToolRun none = Tool("", "dinoscope-scenario", "");
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.output.rfind("usage: dinoscope-scenario", 0), 0u) << none.output;
  // A frame count that is no whole number would have played 0 frames.
  ToolRun frames = Tool("", "dinoscope", "--frames 1e3");
  EXPECT_EQ(frames.status, 2);
  EXPECT_EQ(frames.output, "dinoscope: --frames takes a whole number of at least 0, got \"1e3\"\n");
}

TEST(Tools, AnAssetsFolderTheGameCannotLookIntoSaysWhy) {
  const std::string tooLong = "/tmp/" + std::string(300, 'a');  // a name longer than 255 bytes
  ToolRun r = Tool("", "dinoscope", "--assets " + tooLong + " --headless --frames 1");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.output, "dinoscope: --assets " + tooLong + ": cannot be read (File name too long)\n");
  r = Tool("", "dinoscope", "--assets /nonexistent --headless --frames 1");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.output, "dinoscope: --assets /nonexistent: no scenes folder there\n");
  if (::geteuid() == 0) return;  // the superuser enters any folder
  const std::filesystem::path locked = std::filesystem::path(::testing::TempDir()) / "dino-locked-assets";
  std::filesystem::create_directories(locked / "assets");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  r = Tool("", "dinoscope", "--assets " + (locked / "assets").string() + " --headless --frames 1");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  std::filesystem::remove_all(locked);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("cannot be read (Permission denied)"), std::string::npos) << r.output;
}

// Option values that are empty or are the next option, and replays that are odd in small ways:
// each says what is wrong (exit 2 when nothing is played), and no byte of a file reaches the
// terminal as a control.
TEST(Tools, OddOptionsAndReplaysSayWhatIsWrong) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "dinoscope-odd-replays";
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto write = [&dir](const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  };
  const std::string start = "dinoscope-replay 1\nscene Level5\n";
  struct Case {
    std::string env, args;
    int status;
    std::string said;
  } cases[] = {
      {"", "--replay ''", 2, "dinoscope: --replay needs a value, got \"\"\n"},
      {"", "--data-dir '' --headless", 2, "dinoscope: --data-dir needs a value, got \"\"\n"},
      {"", "--sound-bank --frames 3", 2, "dinoscope: --sound-bank needs a value, got the option --frames\n"},
      {"", "--headless --replay", 2, "dinoscope: --replay needs a value\n"},
      {"", "--headless --replay " + write("esc.replay", "dinoscope-replay 1\nscene \x1b[31mRed\x07\nhunt\nend won\n"),
       2, "the recording's scene \"\\x1b[31mRed\\x07\" is not in this game"},
      {"",
       "--headless --replay " + write("limit.replay", start + "static GUI_Controller.time_Limit -5\nhunt\nend left\n"),
       2, "static GUI_Controller.time_Limit is 0 to 3600 in this game, got \"-5\""},
      {"",
       "--headless --replay " +
           write("crlf.replay", "dinoscope-replay 1\r\nscene Level5\r\nhunt\r\nf 0.1\r\nend left\r\n"),
       1, "dinoscope: replay of " + (dir / "crlf.replay").string() + ": scene \"Level5\", 1 frames, headless\n"},
      {"DISPLAY= WAYLAND_DISPLAY=",
       "--replay " + write("big.replay", start + "screen 65536 65536 1\nhunt\nf 0.1\nend left\n"), 1,
       "dinoscope: the recorded screen of 65536x65536 cannot be shown in a window ("},
  };
  for (const Case& c : cases) {
    const ToolRun r = Tool(c.env, "dinoscope", c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_EQ(r.output.find_first_of("\x1b\x07"), std::string::npos) << c.args;
  }
  fs::remove_all(dir);
}

TEST(Tools, AFolderGivenAsAFileSaysSo) {
  ToolRun scenario = Tool("", "dinoscope-scenario", kScenarios + "/fixtures");
  EXPECT_EQ(scenario.status, 2);
  EXPECT_EQ(scenario.output, kScenarios + "/fixtures: is a folder, not a script\n0 passed, 1 failed\n");
  ToolRun validate =
      Tool("", "dinoscope", "--validate " + kScenarios + "/fixtures " + kScenarios + "/fixtures/menu.json");
  EXPECT_EQ(validate.status, 1);
  EXPECT_EQ(validate.output,
            kScenarios + "/fixtures: is a folder, not a scene file\n" + kScenarios + "/fixtures/menu.json: ok\n");
}

TEST(Tools, TheTemporaryFolder) {
  // Unset, the system's folder serves; naming no folder, both tools say what is wrong.
  ToolRun unset = Tool("-u TMPDIR", "dinoscope-scenario", kScenarios + "/demo.scn");
  EXPECT_EQ(unset.status, 0) << unset.output;
  const std::string missing = "TMPDIR=" + kScenarios + "/no-such-folder";
  const std::string why = "no folder for temporary files: TMPDIR is \"" + kScenarios +
                          "/no-such-folder\" (No such file or directory); set TMPDIR to a folder that exists\n";
  ToolRun scenario = Tool(missing, "dinoscope-scenario", kScenarios + "/demo.scn");
  EXPECT_EQ(scenario.status, 2);
  EXPECT_EQ(scenario.output, kScenarios + "/demo.scn: error: " + why + "0 passed, 1 failed\n");
  ToolRun validate = Tool(missing, "dinoscope", "--validate " + kScenarios + "/fixtures/menu.json");
  EXPECT_EQ(validate.status, 2);
  EXPECT_EQ(validate.output, "dinoscope: " + why);
}

}  // namespace

// A level played straight from the command line, with a mission as its level button sets it.
TEST(Tools, AMissionPlaysInItsOwnSceneOnly) {
  const std::string data = "--data-dir " + std::string(::testing::TempDir()) + "dinoscope-mission-test";
  ToolRun good = Tool("", "dinoscope", data + " --headless --frames 30 --scene Level6 --mission wolf:5");
  EXPECT_EQ(good.status, 0) << good.output;
  ToolRun implied = Tool("", "dinoscope", data + " --headless --frames 30 --mission Stegosaurus:2");
  EXPECT_EQ(implied.status, 0) << implied.output;
  EXPECT_NE(implied.output.find("scene \"Level3\""), std::string::npos) << implied.output;
  ToolRun wrong = Tool("", "dinoscope", data + " --headless --frames 30 --scene Level1 --mission wolf:5");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.output, "dinoscope: --mission: that mission is played in \"Level6\", not in \"Level1\"\n");
  ToolRun bad = Tool("", "dinoscope", "--mission wolf:9");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.output, "dinoscope: --mission: the level is a number from 1 to 8, got \"9\"\n");
}

// The bot plays a mission headless and says how it went; the exit status is 0 only for a win.
TEST(Tools, TheBotPlaysAMissionToItsEnd) {
  const std::string data = "--data-dir " + std::string(::testing::TempDir()) + "dinoscope-autoplay-test";
  ToolRun won = Tool("", "dinoscope", data + " --headless --autoplay boar:1");
  EXPECT_EQ(won.status, 0) << won.output;
  EXPECT_NE(won.output.find("dinoscope: boar:1 won: 1 of 1 kills"), std::string::npos) << won.output;
  ToolRun cut = Tool("", "dinoscope", data + " --headless --frames 30 --autoplay Spinosaurus:1");
  EXPECT_EQ(cut.status, 1) << cut.output;
  EXPECT_NE(cut.output.find("dinoscope: boar:1 not finished: 0 of 1 kills"), std::string::npos) << cut.output;
}

namespace {
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// Every file of a folder with its bytes.
std::map<std::string, std::string> Folder(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files[e.path().filename().string()] = Slurp(e.path());
  return files;
}
}  // namespace

// The bot's hunt leaves its recording in the data folder; --replay plays it in a scratch game, so
// the player's folder stays as it was to the byte, and says whether it ended the same way.
TEST(Tools, AReplayPlaysTheLastHuntAgainAndLeavesTheStoreAlone) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "dinoscope-replay-tool-test";
  fs::remove_all(dir);
  ASSERT_EQ(Tool("", "dinoscope", "--data-dir " + (dir / "recorded").string() + " --headless --autoplay boar:2").status,
            0);
  const fs::path last = dir / "recorded" / "last-hunt.replay";
  // The player's own folder holds other progress and another last hunt.
  const fs::path player = dir / "player";
  ASSERT_EQ(Tool("", "dinoscope", "--data-dir " + player.string() + " --headless --autoplay rabbit:1").status, 0);
  const auto before = Folder(player);
  ASSERT_TRUE(before.count("last-hunt.replay"));

  ToolRun same = Tool("", "dinoscope", "--data-dir " + player.string() + " --headless --replay " + last.string());
  EXPECT_EQ(same.status, 0) << same.output;
  EXPECT_NE(same.output.find("dinoscope: the replay ended as recorded: won kills 2 "), std::string::npos)
      << same.output;
  EXPECT_EQ(Folder(player), before);

  // The start tap a few pixels lower, off its button: the hunt never starts.
  std::string text = Slurp(last);
  const std::size_t tap = text.find("\ntd 0 ");
  ASSERT_NE(tap, std::string::npos);
  const std::size_t y = text.find(' ', tap + 7);
  text = text.substr(0, y) + " 5" + text.substr(text.find('\n', y + 1));
  std::ofstream(dir / "tampered.replay", std::ios::binary) << text;
  ToolRun other = Tool("", "dinoscope", "--headless --replay " + (dir / "tampered.replay").string());
  EXPECT_EQ(other.status, 1) << other.output;
  EXPECT_NE(other.output.find("dinoscope: the replay went differently: recorded won kills 2 "), std::string::npos)
      << other.output;

  std::ofstream(dir / "cut.replay", std::ios::binary) << Slurp(last).substr(0, 300);
  ToolRun cut = Tool("", "dinoscope", "--headless --replay " + (dir / "cut.replay").string());
  EXPECT_EQ(cut.status, 2);
  EXPECT_NE(cut.output.find("dinoscope: --replay: " + (dir / "cut.replay").string() + ": line "), std::string::npos)
      << cut.output;
  fs::remove_all(dir);
}

namespace {

// The tool's standard output alone (its errors thrown away).
std::string ToolStdout(const std::string& env, const std::string& args) {
  std::string cmd = "env " + env + " " DINO_RUN_PREFIX " " DINO_TOOLS_DIR "/dinoscope " + args + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(Tools, HelpAndVersionGoToStandardOutput) {
  EXPECT_EQ(ToolStdout("", "--help").rfind("usage: dinoscope", 0), 0u);
  const std::string version = ToolStdout("", "--version");
  EXPECT_EQ(version.rfind("dinoscope ", 0), 0u) << version;
  EXPECT_EQ(version.back(), '\n');
}

// With no sound card and no sound server the game says so in one line, and ALSA says nothing.
TEST(Tools, NoSoundDeviceIsOneLine) {
  std::ifstream cards("/proc/asound/cards");
  for (std::string line; std::getline(cards, line);)
    if (line.size() > 1 && line[0] == ' ' && std::isdigit(static_cast<unsigned char>(line[1])))
      GTEST_SKIP() << "this machine has a sound card";
  const auto run = std::filesystem::temp_directory_path() / ("dinoscope-no-sound-" + std::to_string(::getpid()));
  std::filesystem::create_directories(run);
  const ToolRun r =
      Tool("-u SDL_AUDIODRIVER -u PULSE_SERVER XDG_RUNTIME_DIR=" + run.string() + " XDG_STATE_HOME=" + run.string(),
           "dinoscope", "--headless --sound --frames 2 --data-dir " + (run / "data").string());
  std::filesystem::remove_all(run);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("ALSA"), std::string::npos) << r.output;
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = r.output.find("no sound:", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 1u) << r.output;
  EXPECT_NE(r.output.find("warning: no sound: there is no sound device"), std::string::npos) << r.output;
}

}  // namespace
