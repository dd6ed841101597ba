// Scenario commands and expressions for clip players, animators, audio and the device.
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/device/device.h"
#include "platform/scenario/scenario.h"

namespace rt {
namespace {

using Args = std::vector<std::string>;

[[noreturn]] void Fail(const std::string& why) { throw ScenarioError(why); }

std::string Num(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string Bool(bool b) { return b ? "true" : "false"; }

template <class T>
T& ComponentOn(ScenarioContext& ctx, const std::string& path, const char* cls) {
  Object* o = ctx.Resolve(path);
  T* c = o->GetComponent<T>();
  if (!c) Fail(std::string("no ") + cls + " on " + o->path());
  return *c;
}

AudioService& Audio(ScenarioContext& ctx) {
  auto* a = ctx.engine().GetService<AudioService>();
  if (!a) Fail("no audio service in this game");
  return *a;
}

DeviceService& Dev(ScenarioContext& ctx) {
  auto* d = ctx.engine().GetService<DeviceService>();
  if (!d) Fail("no device service in this game");
  return *d;
}

std::string JoinArgs(const Args& a, std::size_t from) {
  std::string s;
  for (std::size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
  return s;
}

const bool registered = [] {
  // ---- Clip players and animators ----
  RegisterScenarioExpression("clip", 1, [](ScenarioContext& ctx, const Args& a) {
    return ComponentOn<ClipPlayer>(ctx, a[0], "ClipPlayer").playingClip();
  });
  RegisterScenarioExpression("clip-time", 1, [](ScenarioContext& ctx, const Args& a) {
    return Num(ComponentOn<ClipPlayer>(ctx, a[0], "ClipPlayer").normalizedTime());
  });
  RegisterScenarioExpression("anim-bool", 2, [](ScenarioContext& ctx, const Args& a) {
    return Bool(ComponentOn<Animator>(ctx, a[0], "Animator").GetBool(a[1]));
  });

  // ---- Audio ----
  RegisterScenarioExpression("sound-count", 1, [](ScenarioContext& ctx, const Args& a) {
    return std::to_string(Audio(ctx).HeardCount(a[0]));
  });
  RegisterScenarioExpression("audio-playing", 1, [](ScenarioContext& ctx, const Args& a) {
    return Bool(ComponentOn<AudioSource>(ctx, a[0], "AudioSource").isPlaying());
  });
  RegisterScenarioExpression("audio-paused", 0, [](ScenarioContext& ctx, const Args&) { return Bool(Audio(ctx).paused()); });
  RegisterScenarioCommand("audio", [](ScenarioContext& ctx, const Args& a) {
    if (a.size() == 2 && a[0] == "pause" && (a[1] == "on" || a[1] == "off")) {
      Audio(ctx).SetPaused(a[1] == "on");
    } else if (a.size() == 3 && a[0] == "one-shot") {
      auto* clip = ctx.engine().FindAsset<SoundClip>(a[2]);
      if (!clip) Fail("no sound clip " + a[2] + " in the sound bank");
      ComponentOn<AudioSource>(ctx, a[1], "AudioSource").PlayOneShot(clip);
    } else {
      Fail("usage: audio pause on|off | audio one-shot PATH CLIP");
    }
  });

  // ---- Device ----
  RegisterScenarioExpression("indicator", 0, [](ScenarioContext& ctx, const Args&) {
    DeviceService& d = Dev(ctx);
    return d.activityIndicatorOn() ? std::string("on ") + IndicatorStyleName(d.activityIndicatorStyle()) : std::string("off");
  });
  RegisterScenarioExpression("url-opened", 0, [](ScenarioContext& ctx, const Args&) { return Dev(ctx).lastOpenedURL(); });
  RegisterScenarioExpression("url-count", 0, [](ScenarioContext& ctx, const Args&) {
    return std::to_string(Dev(ctx).openedURLCount());
  });
  RegisterScenarioExpression("app-id", 0, [](ScenarioContext& ctx, const Args&) { return Dev(ctx).applicationIdentifier(); });
  RegisterScenarioExpression("quality", 0, [](ScenarioContext& ctx, const Args&) {
    return std::to_string(Dev(ctx).qualityLevel());
  });
  RegisterScenarioExpression("quality-name", 0, [](ScenarioContext& ctx, const Args&) { return Dev(ctx).quality().name; });
  RegisterScenarioExpression("quality-setting", 1, [](ScenarioContext& ctx, const Args& a) {
    const QualityPreset& q = Dev(ctx).quality();
    if (a[0] == "shadowDistance") return Num(q.shadowDistance);
    if (a[0] == "textureQuality") return std::to_string(q.textureQuality);
    if (a[0] == "antiAliasing") return std::to_string(q.antiAliasing);
    if (a[0] == "renderScale") return Num(q.renderScale);
    if (a[0] == "vsync") return Bool(q.vsync);
    if (a[0] == "fog") return Bool(q.fog);
    Fail("no quality setting " + a[0] + " (shadowDistance, textureQuality, antiAliasing, renderScale, vsync, fog)");
  });
  RegisterScenarioExpression("keep-awake", 0, [](ScenarioContext& ctx, const Args&) { return Bool(Dev(ctx).keepScreenOn()); });
  RegisterScenarioExpression("quit-requested", 0, [](ScenarioContext& ctx, const Args&) {
    return Bool(Dev(ctx).quitRequested());
  });
  // Acting as the game would (the menus call these through the device).
  RegisterScenarioCommand("device", [](ScenarioContext& ctx, const Args& a) {
    DeviceService& d = Dev(ctx);
    if (a.size() == 2 && a[0] == "quality") {
      long n = std::strtol(a[1].c_str(), nullptr, 10);
      if (a[1].empty() || a[1].find_first_not_of("-0123456789") != std::string::npos) Fail("device quality: not a whole number");
      d.SetQualityLevel(static_cast<int>(n));
    } else if (a.size() == 2 && a[0] == "open-url") {
      d.OpenURL(a[1]);
    } else if (a.size() == 2 && a[0] == "indicator") {
      if (a[1] == "stop") return d.StopActivityIndicator();
      for (IndicatorStyle s : {IndicatorStyle::DontShow, IndicatorStyle::Large, IndicatorStyle::Small,
                               IndicatorStyle::InversedLarge, IndicatorStyle::InversedSmall})
        if (a[1] == IndicatorStyleName(s)) {
          d.SetActivityIndicatorStyle(s);
          return d.StartActivityIndicator();
        }
      Fail("device indicator: a style (DontShow, Large, Small, InversedLarge, InversedSmall) or stop");
    } else if (a.size() == 2 && a[0] == "keep-awake" && (a[1] == "on" || a[1] == "off")) {
      d.SetKeepScreenOn(a[1] == "on");
    } else if (a.size() == 1 && a[0] == "quit") {
      d.Quit();
    } else {
      Fail("usage: device quality N | device open-url URL | device indicator STYLE|stop | device keep-awake on|off | device quit");
    }
  });
  RegisterScenarioExpression("clock", 0, [](ScenarioContext& ctx, const Args&) { return Dev(ctx).NowText(); });
  RegisterScenarioExpression("ticks", 0, [](ScenarioContext& ctx, const Args&) { return std::to_string(Dev(ctx).NowTicks()); });
  RegisterScenarioCommand("clock", [](ScenarioContext& ctx, const Args& a) {
    if (a.size() >= 2 && a[0] == "set") {
      std::string text = JoinArgs(a, 1);
      std::uint64_t ticks;
      if (!ParseDateTime(text, &ticks)) Fail("clock set: not a date and time: \"" + text + "\" (use 2026-12-22T10:00:00)");
      Dev(ctx).SetClock(ticks);
    } else if (a.size() == 2 && a[0] == "advance") {
      char* end = nullptr;
      double s = std::strtod(a[1].c_str(), &end);
      if (a[1].empty() || end != a[1].c_str() + a[1].size()) Fail("clock advance: not a number of seconds: \"" + a[1] + "\"");
      Dev(ctx).AdvanceClock(s);
    } else if (a.size() == 1 && a[0] == "real") {
      Dev(ctx).FollowRealClock();
    } else {
      Fail("usage: clock set DATE-TIME | clock advance SECONDS | clock real");
    }
  });
  return true;
}();

}  // namespace
}  // namespace rt
