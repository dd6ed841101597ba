// The hunting bot driving the frame loop: plays a loaded hunt to its end as fast as the machine
// runs (--autoplay headless, the `bot` script command, the bot's benchmark).
#pragma once
#include <string>

#include "bot/hunting_bot.h"
#include "platform/core/engine.h"

namespace bot {

// Plays the loaded hunt with a bot until its result shows or `maxSeconds` of game time pass,
// one frame of `frameTime` at a time (as fast as the machine runs); the bot is taken off after.
BotStats PlayHunt(rt::Engine& engine, const std::string& quarryPrefix, double maxSeconds, float frameTime);

}  // namespace bot
