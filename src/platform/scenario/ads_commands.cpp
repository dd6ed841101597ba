// Scenario commands and expressions that drive and read the simulated ad network.
#include <string>
#include <vector>

#include "platform/adsdk/ad_service.h"
#include "platform/adsdk/simulated_ad_network.h"
#include "platform/scenario/scenario.h"

namespace rt {
namespace {

using script::Fail;

// Backs the `ads` command and the `ads-` expressions, which are registered during static
// initialisation and run when a script names them. The command changes the network's settings or
// the ad on screen; the expressions return its state as text. Both look the network up afresh on
// each use and fail when the game has no ad service or a network that is not simulated. Helpers
// turn words into kinds, numbers and switches, and rely on Fail not returning, so callers use the
// results unchecked.
SimulatedAdNetwork& Network(ScenarioContext& ctx) {
  auto* ads = ctx.engine().GetService<AdService>();
  if (!ads) Fail("ads: the game has no ad service");
  if (!ads->simulated()) Fail("ads: the ad network in use is not the simulated one");
  return *ads->simulated();
}

// `k` starts unset and is read only after AdKindFromName has succeeded, since Fail does not come
// back.
AdKind Kind(const std::string& word) {
  AdKind k;
  if (!AdKindFromName(word, &k)) Fail("ads: unknown ad kind \"" + word + "\" (banner, rect, interstitial, rewarded)");
  return k;
}

double Seconds(const std::string& word, const char* what) { return script::Number(word, what, 0, 3600); }

bool OnOff(const std::string& word, const char* what) {
  if (word == "on") return true;
  if (word == "off") return false;
  Fail(std::string("ads ") + what + ": expected on or off, got \"" + word + "\"");
}

void Usage() {
  Fail(
      "usage: ads fill on|off | fill-rate R | network on|off | fail-next KIND [CODE] | delay SECONDS | "
      "video-length SECONDS | seed N | finish | skip | close");
}

void AdsCommand(ScenarioContext& ctx, const std::vector<std::string>& a) {
  if (a.empty()) Usage();
  SimulatedAdNetwork& net = Network(ctx);
  const std::string& sub = a[0];
  // Counts the words after the subcommand: `fill on` has two words and passes need(1). It must run
  // before a[1] is read.
  auto need = [&](std::size_t n) {
    if (a.size() != n + 1) Usage();
  };
  if (sub == "fill") {
    need(1);
    // This writes the same rate as fill-rate, so `fill on` after `fill-rate 0.3` gives 1, not 0.3
    // again.
    net.SetFillRate(OnOff(a[1], "fill") ? 1.0 : 0.0);
  } else if (sub == "fill-rate") {
    need(1);
    net.SetFillRate(script::Number(a[1], "ads fill-rate", 0, 1));
  } else if (sub == "network") {
    need(1);
    net.SetOnline(OnOff(a[1], "network"));
  } else if (sub == "fail-next") {
    // The failure code is optional, so need() does not fit: `fail-next rewarded` has two words and
    // keeps NoFill, while a third word must name a code.
    if (a.size() != 2 && a.size() != 3) Usage();
    AdErrorCode code = AdErrorCode::NoFill;
    if (a.size() == 3 && !AdErrorCodeFromName(a[2], &code))
      Fail("ads fail-next: unknown failure \"" + a[2] + "\" (no-fill, network-error, invalid-request, internal-error)");
    net.FailNext(Kind(a[1]), code);
  } else if (sub == "delay") {
    need(1);
    net.SetLoadDelay(Seconds(a[1], "ads delay"));
  } else if (sub == "video-length") {
    need(1);
    net.SetRewardedLength(Seconds(a[1], "ads video-length"));
  } else if (sub == "seed") {
    need(1);
    net.Seed(script::Unsigned(a[1], "ads seed"));
  } else if (sub == "finish") {
    need(0);
    // False means there was nothing to finish. Failing stops a script from passing a step that did
    // nothing; skip and close do the same.
    if (!net.FinishRewarded()) Fail("ads finish: no rewarded ad is playing");
  } else if (sub == "skip") {
    need(0);
    if (!net.SkipRewarded()) Fail("ads skip: no rewarded ad is playing");
  } else if (sub == "close") {
    need(0);
    if (!net.CloseFullScreen()) Fail("ads close: no full-screen ad is open");
  } else {
    Usage();
  }
}

// The number is how many arguments an expression takes; those that read a[0] register 1 and make
// no size check of their own.
const bool registered = [] {
  RegisterScenarioCommand("ads", AdsCommand);
  RegisterScenarioExpression("ads-shown", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return std::to_string(Network(ctx).ShownCount(Kind(a[0])));
  });
  RegisterScenarioExpression("ads-requests", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return std::to_string(Network(ctx).RequestCount(Kind(a[0])));
  });
  RegisterScenarioExpression("ads-loaded", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return std::string(Network(ctx).HasLoaded(Kind(a[0])) ? "true" : "false");
  });
  RegisterScenarioExpression("ads-banner-visible", 0, [](ScenarioContext& ctx, const std::vector<std::string>&) {
    return std::string(Network(ctx).BannerVisible() ? "true" : "false");
  });
  RegisterScenarioExpression("ads-rect-position", 0, [](ScenarioContext& ctx, const std::vector<std::string>&) {
    auto p = Network(ctx).RectPosition();
    // The position is given as the enum's number, so reordering that enum changes what scripts
    // compare against.
    return p ? std::to_string(static_cast<int>(*p)) : std::string("none");
  });
  RegisterScenarioExpression("ads-rect-count", 0, [](ScenarioContext& ctx, const std::vector<std::string>&) {
    return std::to_string(Network(ctx).VisibleCount(AdKind::Rect));
  });
  RegisterScenarioExpression("ads-showing", 0, [](ScenarioContext& ctx, const std::vector<std::string>&) {
    auto k = Network(ctx).ShowingKind();
    return std::string(k ? AdKindName(*k) : "none");
  });
  return true;
}();

}  // namespace
}  // namespace rt
