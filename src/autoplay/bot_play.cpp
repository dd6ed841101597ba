// Plays a hunt with the bot, one frame at a time.
#include "autoplay/bot_play.h"

namespace bot {

BotStats PlayHunt(rt::Engine& engine, const std::string& quarryPrefix, double maxSeconds, float frameTime) {
  HuntingBot* bot = HuntingBot::Install(engine, quarryPrefix);
  if (!bot) return {};
  // Counted in frames: a paused hunt's clock stands still, the frames go on.
  const long frames = static_cast<long>(maxSeconds / frameTime) + 1;
  for (long f = 0; f < frames && !bot->finished(); ++f) engine.Frame(frameTime);
  const BotStats stats = bot->stats();
  HuntingBot::Uninstall(engine, bot);
  return stats;
}

}  // namespace bot
