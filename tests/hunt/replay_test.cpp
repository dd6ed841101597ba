// The recording of the last hunt and its replay: a won hunt plays again to the same kills and pay,
// whether the bot played it headless or a script reached it through the menus; a recording whose
// input was tampered with goes differently and says so.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cfloat>
#include <filesystem>
#include <string>

#include "autoplay/bot_play.h"
#include "autoplay/hunt_replay.h"
#include "bot/hunting_bot.h"
#include "hunt/recording/hunt_recording.h"
#include "hunt/rules/mission_start.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/app_pause.h"
#include "platform/host/game_host.h"
#include "platform/kit/gun.h"
#include "platform/prefs/prefs.h"
#include "platform/replay/recording.h"
#include "platform/scenario/scenario.h"
#include "platform/ui/canvas.h"
#include "progress/keys.h"
#include "progress/missions.h"

namespace {

namespace fs = std::filesystem;
using K = rt::InputEvent::Kind;

class HuntReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    dir_ = fs::temp_directory_path() / ("dinoscope-replay-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The bot plays a mission as the missions test does; the recording it leaves.
  rt::Recording BotHunt(int quarry, int level, unsigned seed) {
    const progress::Mission* m = progress::FindMission(quarry, level);
    rt::GameHost host({dir_ / "player", {}});
    rt::Random::Seed(seed);
    Gun::ViewSway = true;
    rt::Prefs::SetInt(keys::kPlayerGuns, 1);
    rt::Prefs::SetInt(keys::kSelectedAnimal, quarry);
    hunt::StartMission(*m);
    EXPECT_TRUE(host.engine().LoadSceneNow(std::string(m->scene)));
    const bot::BotStats s =
        bot::PlayHunt(host.engine(), bot::HuntingBot::PrefixOfQuarry(quarry), m->seconds + 5.0, 1.0f / 60);
    EXPECT_GE(s.wonAt, 0);
    host.Quit();
    return Read(dir_ / "player" / hunt::kLastHuntFile);
  }

  static rt::Recording Read(const fs::path& file) {
    rt::Recording r;
    std::string why;
    EXPECT_TRUE(rt::ReadRecording(file.string(), &r, &why)) << why;
    return r;
  }

  // Plays `r` in a fresh game with its own store; true when it ended as recorded.
  bool Replay(const rt::Recording& r, std::string* message, rt::Recording::Outcome* played = nullptr) {
    fs::remove_all(dir_ / "scratch");
    rt::GameHost host({dir_ / "scratch", {}});
    std::string why;
    auto replay = hunt::Replay::Start(host.engine(), r, &why);
    EXPECT_TRUE(replay) << why;
    if (!replay) return false;
    replay->PlayAll();
    const bool same = replay->Finish(message);
    if (played) *played = replay->played();
    replay.reset();
    host.Quit();
    return same;
  }

  static long long Count(const rt::Recording::Outcome& o, const std::string& name) {
    for (const auto& [n, v] : o.counts)
      if (n == name) return v;
    return -1;
  }

  fs::path dir_;
};

TEST_F(HuntReplay, TheBotsWonHuntReplaysToTheSameResult) {
  const rt::Recording r = BotHunt(0, 4, 1004);  // stag:4, three kills
  ASSERT_EQ(r.outcome.result, "won");
  EXPECT_EQ(Count(r.outcome, "kills"), 3);
  EXPECT_GT(Count(r.outcome, "pay"), 0);
  EXPECT_EQ(r.scene, "Level5");
  std::string message;
  rt::Recording::Outcome played;
  EXPECT_TRUE(Replay(r, &message, &played)) << message;
  EXPECT_EQ(played, r.outcome);
  EXPECT_EQ(message, "the replay ended as recorded: " + rt::DescribeOutcome(r.outcome));
}

TEST_F(HuntReplay, ATamperedRecordingGoesDifferentlyAndSaysSo) {
  const rt::Recording good = BotHunt(1, 2, 1010);  // rabbit:2
  ASSERT_EQ(good.outcome.result, "won");
  struct Case {
    const char* what;
    bool (*tamper)(rt::InputEvent&);  // changes an event; false takes it out
  } cases[] = {
      {"the fire button's presses taken out",
       [](rt::InputEvent& e) {
         return !((e.kind == K::KeyDown || e.kind == K::KeyUp) && e.id == static_cast<int>(rt::Key::Mouse0));
       }},
      {"every turn of the view a little larger",
       [](rt::InputEvent& e) {
         if (e.kind == K::Axis) e.value *= 1.05f;
         return true;
       }},
      {"the start tap off its button",
       [](rt::InputEvent& e) {
         if (e.kind == K::TouchDown || e.kind == K::TouchUp) e.position = {5, 5};
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::Recording r = good;
    r.frames.clear();
    r.entries.clear();
    for (std::size_t k = 0; k < good.frames.size(); ++k) {
      std::vector<rt::InputEvent> events = good.Events(k);
      std::erase_if(events, [&c](rt::InputEvent& e) { return !c.tamper(e); });
      r.AddFrame(good.frames[k].step, good.Marks(k), events);
    }
    std::string message;
    rt::Recording::Outcome played;
    EXPECT_FALSE(Replay(r, &message, &played));
    EXPECT_NE(played, good.outcome);
    EXPECT_NE(
        message.find("the replay went differently: recorded " + rt::DescribeOutcome(good.outcome) + ", replayed "),
        std::string::npos)
        << message;
  }
}

// The reader refuses such clocks; set in a recording by hand, the hunt still counts its whole
// seconds within the int (the sanitizer build reports an overflowing conversion).
TEST_F(HuntReplay, AClockBeyondAnySessionPlaysWithoutAFault) {
  const rt::Recording good = BotHunt(1, 2, 1010);  // rabbit:2
  for (const double clock : {1e17, 9007199254740992.0, 1e300, static_cast<double>(FLT_MAX)}) {
    SCOPED_TRACE(clock);
    rt::Recording r = good;
    r.clock.time = r.clock.unscaledTime = clock;
    std::string message;
    Replay(r, &message);
    EXPECT_NE(message.find("the replay "), std::string::npos) << message;
  }
}

TEST_F(HuntReplay, AHuntReachedThroughTheMenusReplaysToTheSameResult) {
  // A script goes through the menus into the first Stegosaurus level after the menus' own clock
  // has run; in the hunt its finger taps the start button, Escape pauses, a tap on the resume
  // button goes on, the player leaves the game (which pauses) and comes back and resumes, then
  // the bot finishes the hunt. The replay starts from the recorded clocks,
  // not from zero.
  const fs::path kept = dir_ / "menus.replay";
  rt::RegisterScenarioCommand("keep-last-hunt", [kept](rt::ScenarioContext& ctx, const std::vector<std::string>&) {
    fs::copy_file(ctx.host().options().dataDir / hunt::kLastHuntFile, kept, fs::copy_options::overwrite_existing);
  });
  // A finger down and up on a widget where it is laid out (a press through the input, which the
  // recording keeps, where the script's own press goes to the widget directly).
  rt::RegisterScenarioCommand("tap-on", [](rt::ScenarioContext& ctx, const std::vector<std::string>& a) {
    rt::script::NeedArgs(a, 1, "tap-on PATH");
    rt::Object* o = ctx.Resolve(a[0]);
    auto* input = ctx.engine().GetService<rt::InputService>();
    for (const rt::ScreenItem& item : rt::LayoutScreen(ctx.engine()))
      if (item.object == o && item.ownRect) {
        const rt::Vector2 at = item.screenRect.center();
        const int finger = input->FreeFingerId();
        input->BeginTouch(finger, at);
        ctx.RunFrames(1);
        input->EndTouch(finger, at);
        ctx.RunFrames(1);
        return;
      }
    rt::script::Fail(a[0] + " is not on the screen");
  });
  // The player leaving the game and coming back, as the window's focus does between frames.
  rt::RegisterScenarioCommand("leave-game", [](rt::ScenarioContext& ctx, const std::vector<std::string>&) {
    rt::AppPause::Leave(ctx.engine());
  });
  rt::RegisterScenarioCommand("return-to-game", [](rt::ScenarioContext& ctx, const std::vector<std::string>&) {
    rt::AppPause::Return(ctx.engine());
  });
  const std::string script =
      "seed 77\n"
      "load MainMenu\n"
      "seconds 6.37\n"
      "press Canvas/HuntPanel/HuntButton\n"
      "press LevelCanvas/Screens/Stag/Grid/Slot1/Button\n"
      "expect scene == Level6\n"
      "frames 3\n"
      "tap-on Canvas/Briefing/Card/StartButton\n"
      "seconds 1.3\n"
      "expect static GUI_Controller.gameover == false\n"
      "key Escape down\n"
      "key Escape up\n"
      "seconds 0.5\n"
      "expect active Canvas/PauseMenu == true\n"
      "tap-on Canvas/PauseMenu/ResumeButton\n"
      "seconds 1.6\n"
      "expect static GUI_Controller.gameover == false\n"
      "leave-game\n"
      "frames 20\n"
      "return-to-game\n"
      "expect active Canvas/PauseMenu == true\n"
      "tap-on Canvas/PauseMenu/ResumeButton\n"
      "seconds 0.6\n"
      "expect static GUI_Controller.gameover == false\n"
      "bot stag 60\n"  // it takes over the running hunt
      "expect bot-result == won\n"
      "keep-last-hunt\n";
  fs::create_directories(dir_);
  ASSERT_EQ(rt::ScenarioRunner().RunText(script, "menus-to-hunt", dir_), rt::ScenarioRunner::kPassed);
  const rt::Recording r = Read(kept);
  ASSERT_EQ(r.outcome.result, "won");
  EXPECT_EQ(r.scene, "Level6");
  EXPECT_GT(r.clock.time, 6.0);
  std::string message;
  EXPECT_TRUE(Replay(r, &message)) << message;
}

}  // namespace
