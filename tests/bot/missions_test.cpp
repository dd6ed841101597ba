// Every mission of the level buttons is won by the hunting bot within its time limit: rifle 1,
// the scope's sway on, a seeded hunt, played headless at 60 frames per second. A mission that is
// not won keeps its recording in the build folder (bot-replays/stag-3.replay), for
// `dinoscope --replay` to show what the bot did.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "autoplay/bot_play.h"
#include "bot/hunting_bot.h"
#include "hunt/recording/hunt_recording.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/mission_start.h"
#include "hunt/rules/player_health.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/game_host.h"
#include "platform/kit/gun.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/missions.h"

namespace {

const char* const kQuarry[] = {"stag", "rabbit", "wolf", "boar"};

class Missions : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    dir_ = std::filesystem::temp_directory_path() / ("dinoscope-bot-" + std::to_string(::getpid()));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void KeepRecording(const std::string& mission);
  std::filesystem::path dir_;
};

// The recording of a mission that went wrong, as an artefact of the build.
void Missions::KeepRecording(const std::string& mission) {
  std::string file = mission;
  std::replace(file.begin(), file.end(), ':', '-');
  const std::filesystem::path to = std::filesystem::path(DINO_BOT_REPLAYS) / (file + ".replay");
  std::error_code ec;
  std::filesystem::create_directories(to.parent_path(), ec);
  std::filesystem::copy_file(dir_ / mission / hunt::kLastHuntFile, to,
                             std::filesystem::copy_options::overwrite_existing, ec);
  std::printf(
      "%s: %s\n", mission.c_str(),
      ec ? ("its recording could not be kept: " + ec.message()).c_str() : ("recording kept as " + to.string()).c_str());
}

TEST_F(Missions, TheBotWinsEveryMissionInTime) {
  std::printf(
      "| mission | scene | kills | time limit s | won after s | shots | health |\n| --- | --- | --- | --- | --- | --- "
      "| --- |\n");
  for (int quarry = 0; quarry < 4; ++quarry)
    for (int level = 1; level <= 8; ++level) {
      const progress::Mission* m = progress::FindMission(quarry, level);
      ASSERT_TRUE(m);
      const std::string name = std::string(kQuarry[quarry]) + ":" + std::to_string(level);
      SCOPED_TRACE(name);
      // Each mission on a fresh game, as a player who just bought the first rifle.
      rt::GameHost host(rt::HostOptions{dir_ / name, {}});
      rt::Random::Seed(1000 + static_cast<unsigned>(quarry * 8 + level));
      Gun::ViewSway = true;
      rt::Prefs::SetInt(keys::kPlayerGuns, 1);
      rt::Prefs::SetInt(keys::kSelectedAnimal, quarry);
      hunt::StartMission(*m);
      ASSERT_TRUE(host.engine().LoadSceneNow(std::string(m->scene)));
      const bot::BotStats s =
          bot::PlayHunt(host.engine(), bot::HuntingBot::PrefixOfQuarry(quarry), m->seconds + 5.0, 1.0f / 60);
      const float taken = s.wonAt >= 0 ? s.wonAt - s.startedAt : -1;
      std::printf("| %s | %.*s | %d | %d | %.1f | %d | %.0f |\n", name.c_str(), static_cast<int>(m->scene.size()),
                  m->scene.data(), m->kills, m->seconds, taken, s.shots, PlayerHealth::playerhealth);
      std::fflush(stdout);
      EXPECT_GE(s.startedAt, 0) << "the start button was never pressed";
      EXPECT_GE(s.wonAt, 0) << "not won: " << VuvureCounter::killedanimals << " of " << m->kills << " killed, "
                            << s.shots << " shots";
      EXPECT_TRUE(GUI_Controller::missionsuccess);
      // The charging predators are shot before they reach the player.
      EXPECT_EQ(PlayerHealth::playerhealth, 100.0f);
      const bool won = s.wonAt >= 0 && GUI_Controller::missionsuccess && PlayerHealth::playerhealth == 100.0f;
      host.Quit();
      if (!won) KeepRecording(name);
    }
}

}  // namespace
