// Bot speed: the hunting bot plays all 32 missions of the level buttons headless at 60 frames
// per second of game time (each on a fresh game: loading its level included). The counter
// `game_seconds` is game time played per second of the machine's: the goal is 200 at least.
// The argument says whether each hunt is recorded into its data folder, as the game does (1),
// or not (0), to show what the recording costs.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <system_error>

#include "autoplay/bot_play.h"
#include "bot/hunting_bot.h"
#include "hunt/recording/hunt_recording.h"
#include "hunt/rules/mission_start.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/game_host.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/missions.h"

namespace {

void BM_BotPlaysEveryMission(benchmark::State& state) {
  rt::Log::SetEcho(false);
  hunt::HuntRecording::SetEnabled(state.range(0) != 0);
  std::error_code ec;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path(ec) / ("dinoscope-bench-bot-" + std::to_string(::getpid()));
  double played = 0;
  for (auto _ : state) {
    for (int quarry = 0; quarry < 4; ++quarry)
      for (int level = 1; level <= 8; ++level) {
        const progress::Mission* m = progress::FindMission(quarry, level);
        rt::GameHost host(rt::HostOptions{dir / std::to_string(quarry * 8 + level), {}});
        rt::Random::Seed(1000 + static_cast<unsigned>(quarry * 8 + level));
        rt::Prefs::SetInt(keys::kPlayerGuns, 1);
        hunt::StartMission(*m);
        if (!host.engine().LoadSceneNow(std::string(m->scene))) {
          state.SkipWithError("a level did not load");
          return;
        }
        const double before = host.engine().time();
        bot::PlayHunt(host.engine(), bot::HuntingBot::PrefixOfQuarry(quarry), m->seconds + 5.0, 1.0f / 60);
        played += host.engine().time() - before;
        host.Quit();
      }
  }
  std::filesystem::remove_all(dir, ec);
  hunt::HuntRecording::SetEnabled(true);
  state.counters["game_seconds"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlaysEveryMission)->ArgName("recorded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
