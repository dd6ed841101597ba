// The scenario runner's bot: `bot QUARRY [SECONDS]` plays the loaded hunt to its end, and the
// `bot-shots` and `bot-result` expressions tell how it went (docs/scenarios.md).
#include <string>
#include <vector>

#include "autoplay/bot_play.h"
#include "bot/hunting_bot.h"
#include "hunt/rules/gui_controller.h"
#include "platform/scenario/scenario.h"
#include "progress/missions.h"

namespace {

using Args = std::vector<std::string>;

bot::BotStats lastRun;

const bool registered = [] {
  rt::RegisterScenarioCommand("bot", [](rt::ScenarioContext& ctx, const Args& a) {
    if (a.empty() || a.size() > 2) rt::script::Fail("usage: bot QUARRY [SECONDS]");
    const std::optional<int> quarry = progress::QuarryFromName(a[0]);
    if (!quarry) rt::script::Fail("bot: no quarry named " + a[0] + " (stag, rabbit, wolf, boar or a dinosaur's name)");
    // By default the mission's time, the start's half second and the result's two seconds.
    const double seconds = a.size() == 2 ? rt::script::Number(a[1], "bot", 0, 86400) : GUI_Controller::time_Limit + 5.0;
    if (!ctx.engine().FindObjectOfType<GUI_Controller>()) rt::script::Fail("bot: no hunt is loaded");
    lastRun = bot::PlayHunt(ctx.engine(), bot::HuntingBot::PrefixOfQuarry(*quarry), seconds, ctx.frameTime());
  });
  rt::RegisterScenarioExpression("bot-shots", 0,
                                 [](rt::ScenarioContext&, const Args&) { return std::to_string(lastRun.shots); });
  rt::RegisterScenarioExpression("bot-result", 0, [](rt::ScenarioContext&, const Args&) {
    return std::string(lastRun.wonAt >= 0 ? "won" : lastRun.lostAt >= 0 ? "lost" : "none");
  });
  return true;
}();

}  // namespace
