// Scenario commands and expressions that drive and read the simulated video ad network.
#include <string>
#include <vector>

#include "platform/adsdk/simulated_video_network.h"
#include "platform/adsdk/video_ad_service.h"
#include "platform/scenario/scenario.h"

namespace rt {
namespace {

using script::Fail;

// Drives and inspects the simulated video ad network from script lines. One `vads` command picks
// an action by its first word, and the `vads-...` expressions return the network's state as text.
// Both fetch the network through Network at each use, so a script run against a game with no ad
// service, or with another network, stops with a script error. Bad words, wrong counts and refused
// player actions end in Fail, which throws, so code after a check can rely on it.
SimulatedVideoNetwork& Network(ScenarioContext& ctx) {
  auto* ads = ctx.engine().GetService<VideoAdService>();
  if (!ads) Fail("vads: the game has no video ad service");
  if (!ads->simulated()) Fail("vads: the video ad network in use is not the simulated one");
  return *ads->simulated();
}

// Matches exactly, so "On" or "1" is a script error. `what` is the bare sub-command, as "vads " is
// added here.
bool OnOff(const std::string& word, const char* what) {
  if (word == "on") return true;
  if (word == "off") return false;
  Fail(std::string("vads ") + what + ": expected on or off, got \"" + word + "\"");
}

// Both ends are allowed. `what` needs the full "vads delay" form here, because Number prints it
// unchanged.
double Seconds(const std::string& word, const char* what) { return script::Number(word, what, 0, 3600); }

[[noreturn]] void Usage() {
  Fail(
      "usage: vads fill on|off | fill-rate R | network on|off | fail-next init|load|show ERROR | delay SECONDS | "
      "video-length SECONDS | skip-after SECONDS | seed N | load PLACEMENT | finish | skip | click | leave");
}

// Each stage has its own error type, and the type of `e` selects the ErrorFromName overload. `e`
// has no value until that call succeeds, and Fail never returns, so the network is not handed an
// unset error.
void FailNext(SimulatedVideoNetwork& net, const std::string& stage, const std::string& name) {
  if (stage == "init") {
    TarvoAdsInitializationError e;
    if (!ErrorFromName(name, &e))
      Fail("vads fail-next init: unknown error \"" + name + "\" (INTERNAL_ERROR, INVALID_ARGUMENT, NETWORK_ERROR)");
    net.FailNextInit(e);
  } else if (stage == "load") {
    TarvoAdsLoadError e;
    if (!ErrorFromName(name, &e))
      Fail("vads fail-next load: unknown error \"" + name +
           "\" (NOT_INITIALIZED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT)");
    net.FailNextLoad(e);
  } else if (stage == "show") {
    TarvoAdsShowError e;
    if (!ErrorFromName(name, &e))
      Fail("vads fail-next show: unknown error \"" + name +
           "\" (NOT_INITIALIZED, NOT_READY, VIDEO_PLAYER_ERROR, INVALID_ARGUMENT, NO_CONNECTION, ALREADY_SHOWING, "
           "INTERNAL_ERROR)");
    net.FailNextShow(e);
  } else {
    Fail("vads fail-next: expected init, load or show, got \"" + stage + "\"");
  }
}

// The action has already run by the time its result arrives here. Results other than the two
// tested pass silently.
void Player(SimulatedVideoNetwork::PlayerAction result, const std::string& command, const SimulatedVideoNetwork& net) {
  using A = SimulatedVideoNetwork::PlayerAction;
  if (result == A::NothingPlaying) Fail("vads " + command + ": no video is playing");
  if (result == A::TooEarly)
    Fail("vads " + command + ": the video may be skipped only in " + script::NumberText(net.SkipIn()) + " s");
}

void VadsCommand(ScenarioContext& ctx, const std::vector<std::string>& a) {
  // Tested before Network, so a bare `vads` shows the usage even in a game without ads.
  if (a.empty()) Usage();
  SimulatedVideoNetwork& net = Network(ctx);
  const std::string& sub = a[0];
  // Counts the words after the sub-command: `fail-next load NO_FILL` is three words and passes
  // need(2). Call it before reading a[1] or a[2], which would otherwise be out of range.
  auto need = [&](std::size_t n) {
    if (a.size() != n + 1) Usage();
  };
  if (sub == "fill") {
    need(1);
    // Shares one setting with `fill-rate`: after `fill-rate 0.3`, `fill on` leaves the rate at 1,
    // not 0.3.
    net.SetFillRate(OnOff(a[1], "fill") ? 1.0 : 0.0);
  } else if (sub == "fill-rate") {
    need(1);
    net.SetFillRate(script::Number(a[1], "vads fill-rate", 0, 1));
  } else if (sub == "network") {
    need(1);
    net.SetOnline(OnOff(a[1], "network"));
  } else if (sub == "fail-next") {
    need(2);
    FailNext(net, a[1], a[2]);
  } else if (sub == "delay") {
    need(1);
    net.SetDelay(Seconds(a[1], "vads delay"));
  } else if (sub == "video-length") {
    need(1);
    net.SetVideoLength(Seconds(a[1], "vads video-length"));
  } else if (sub == "skip-after") {
    need(1);
    net.SetSkipAfter(Seconds(a[1], "vads skip-after"));
  } else if (sub == "seed") {
    need(1);
    net.Seed(script::Unsigned(a[1], "vads seed"));
  } else if (sub == "load") {
    need(1);
    // Does not use `net`, but Network has already run above, so this is reached only when the
    // simulated network is in use.
    TarvoAds::Load(a[1]);  // as the game loads a placement, nobody listening
  } else if (sub == "finish") {
    need(0);
    Player(net.Finish(), sub, net);
  } else if (sub == "skip") {
    need(0);
    Player(net.Skip(), sub, net);
  } else if (sub == "click") {
    need(0);
    Player(net.Click(), sub, net);
  } else if (sub == "leave") {
    need(0);
    Player(net.Interrupt(), sub, net);
  } else {
    Usage();
  }
}

std::string Bool(bool b) { return b ? "true" : "false"; }

// Registration happens while this file's static variables are initialised; the returned true only
// gives the variable a value.
const bool registered = [] {
  RegisterScenarioCommand("vads", VadsCommand);
  RegisterScenarioExpression("vads-initialized", 0, [](ScenarioContext& ctx, const std::vector<std::string>&) {
    return Bool(Network(ctx).IsInitialized());
  });
  // The count of 1 given here is what lets the function read a[0], so change the two together.
  RegisterScenarioExpression("vads-loaded", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return Bool(Network(ctx).IsLoaded(a[0]));
  });
  RegisterScenarioExpression("vads-loads", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return std::to_string(Network(ctx).LoadRequests(a[0]));
  });
  RegisterScenarioExpression("vads-shown", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return std::to_string(Network(ctx).Shown(a[0]));
  });
  RegisterScenarioExpression("vads-playing", 0, [](ScenarioContext& ctx, const std::vector<std::string>&) {
    auto p = Network(ctx).Playing();
    return p ? *p : std::string("none");
  });
  RegisterScenarioExpression("vads-remaining", 0, [](ScenarioContext& ctx, const std::vector<std::string>&) {
    return script::NumberText(Network(ctx).Remaining());
  });
  RegisterScenarioExpression("vads-skip-in", 0, [](ScenarioContext& ctx, const std::vector<std::string>&) {
    return script::NumberText(Network(ctx).SkipIn());
  });
  return true;
}();

}  // namespace
}  // namespace rt
