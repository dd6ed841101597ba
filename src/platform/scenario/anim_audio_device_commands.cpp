// Scenario commands and expressions for clip players, animators, audio and the device.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/anim/model.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_clip.h"
#include "platform/device/device.h"
#include "platform/device/local_clock.h"
#include "platform/scenario/scenario.h"

namespace rt {
namespace {

using Args = std::vector<std::string>;

using script::Fail;
using script::NumberText;

// Lets scripts read and drive clip players, animators, sound, the device and its clock, and load
// models and sounds from files. Everything is registered by one static initialiser; each handler
// then finds its component or service again when it runs, so nothing is kept between calls.
// Expressions turn what they read into text, with booleans as true or false. Commands match their
// word count and first word together, and whatever matches no branch ends in a usage failure. The
// code relies on Fail not returning, as lookups are dereferenced straight after it.
std::string Bool(bool b) { return b ? "true" : "false"; }

// The type T does the search; `cls` only names it in the message, so the two must be kept in step
// at each call.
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

// Puts words the script split back together with single spaces: from 1, {"set", "2026-12-22",
// "10:00:00"} gives "2026-12-22 10:00:00". A `from` at or past the end gives an empty string.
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
    return NumberText(ComponentOn<ClipPlayer>(ctx, a[0], "ClipPlayer").normalizedTime());
  });
  RegisterScenarioExpression("anim-bool", 2, [](ScenarioContext& ctx, const Args& a) {
    return Bool(ComponentOn<Animator>(ctx, a[0], "Animator").GetBool(a[1]));
  });

  // ---- Audio ----
  RegisterScenarioExpression("sound-count", 1, [](ScenarioContext& ctx, const Args& a) {
    // A misspelt clip would count 0 and pass a check for silence.
    if (!ctx.engine().FindAsset<SoundClip>(a[0])) Fail("no sound clip " + a[0] + " in the sound bank");
    return std::to_string(Audio(ctx).HeardCount(a[0]));
  });
  RegisterScenarioExpression("audio-playing", 1, [](ScenarioContext& ctx, const Args& a) {
    return Bool(ComponentOn<AudioSource>(ctx, a[0], "AudioSource").isPlaying());
  });
  RegisterScenarioExpression("audio-paused", 0,
                             [](ScenarioContext& ctx, const Args&) { return Bool(Audio(ctx).paused()); });
  RegisterScenarioCommand("audio", [](ScenarioContext& ctx, const Args& a) {
    // The on or off test is part of the condition, so any other word falls through to the usage
    // message instead of counting as off.
    if (a.size() == 2 && a[0] == "pause" && (a[1] == "on" || a[1] == "off")) {
      Audio(ctx).SetPaused(a[1] == "on");
    } else if (a.size() == 3 && a[0] == "one-shot") {
      // The clip is looked up before the source, so when both names are wrong the message is about
      // the clip.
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
    // The style is added only while the indicator is on, so a script compares with "on Large" or
    // plain "off".
    return d.activityIndicatorOn() ? std::string("on ") + IndicatorStyleName(d.activityIndicatorStyle())
                                   : std::string("off");
  });
  RegisterScenarioExpression("url-opened", 0,
                             [](ScenarioContext& ctx, const Args&) { return Dev(ctx).lastOpenedURL(); });
  RegisterScenarioExpression(
      "url-count", 0, [](ScenarioContext& ctx, const Args&) { return std::to_string(Dev(ctx).openedURLCount()); });
  RegisterScenarioExpression("app-id", 0,
                             [](ScenarioContext& ctx, const Args&) { return Dev(ctx).applicationIdentifier(); });
  RegisterScenarioExpression("quality", 0,
                             [](ScenarioContext& ctx, const Args&) { return std::to_string(Dev(ctx).qualityLevel()); });
  RegisterScenarioExpression("quality-name", 0,
                             [](ScenarioContext& ctx, const Args&) { return Dev(ctx).quality().name; });
  RegisterScenarioExpression("quality-setting", 1, [](ScenarioContext& ctx, const Args& a) {
    const QualityPreset& q = Dev(ctx).quality();
    if (a[0] == "shadowDistance") return NumberText(q.shadowDistance);
    if (a[0] == "textureQuality") return std::to_string(q.textureQuality);
    if (a[0] == "antiAliasing") return std::to_string(q.antiAliasing);
    if (a[0] == "renderScale") return NumberText(q.renderScale);
    if (a[0] == "vsync") return Bool(q.vsync);
    if (a[0] == "fog") return Bool(q.fog);
    // Names match exactly, case included. A new setting needs its own branch above and its name in
    // this list, which is written by hand.
    Fail("no quality setting " + a[0] + " (shadowDistance, textureQuality, antiAliasing, renderScale, vsync, fog)");
  });
  RegisterScenarioExpression("keep-awake", 0,
                             [](ScenarioContext& ctx, const Args&) { return Bool(Dev(ctx).keepScreenOn()); });
  RegisterScenarioExpression("quit-requested", 0,
                             [](ScenarioContext& ctx, const Args&) { return Bool(Dev(ctx).quitRequested()); });
  // Acting as the game would (the menus call these through the device).
  RegisterScenarioCommand("device", [](ScenarioContext& ctx, const Args& a) {
    DeviceService& d = Dev(ctx);
    if (a.size() == 2 && a[0] == "quality") {
      d.SetQualityLevel(script::Int(a[1], "device quality"));
    } else if (a.size() == 2 && a[0] == "open-url") {
      d.OpenURL(a[1]);
    } else if (a.size() == 2 && a[0] == "indicator") {
      // The handler's other paths return nothing, so a call returned from here must itself be
      // void. `stop` is no style name and is taken before the search.
      if (a[1] == "stop") return d.StopActivityIndicator();
      // Styles are matched by the names the `indicator` expression prints, so the same word serves
      // to set and to check. A style missing from this list cannot be chosen by a script.
      for (IndicatorStyle s : {IndicatorStyle::DontShow, IndicatorStyle::Large, IndicatorStyle::Small,
                               IndicatorStyle::InversedLarge, IndicatorStyle::InversedSmall})
        if (a[1] == IndicatorStyleName(s)) {
          // The style is set before the start, so the indicator starts in the new style and not
          // the previous one.
          d.SetActivityIndicatorStyle(s);
          return d.StartActivityIndicator();
        }
      // Reached only when no style matched, since a match returns from inside the loop.
      Fail("device indicator: a style (DontShow, Large, Small, InversedLarge, InversedSmall) or stop");
    } else if (a.size() == 2 && a[0] == "keep-awake" && (a[1] == "on" || a[1] == "off")) {
      d.SetKeepScreenOn(a[1] == "on");
    } else if (a.size() == 1 && a[0] == "quit") {
      d.Quit();
    } else {
      Fail(
          "usage: device quality N | device open-url URL | device indicator STYLE|stop | device keep-awake on|off | "
          "device quit");
    }
  });
  RegisterScenarioExpression("clock", 0, [](ScenarioContext& ctx, const Args&) { return Dev(ctx).NowText(); });
  RegisterScenarioExpression("ticks", 0,
                             [](ScenarioContext& ctx, const Args&) { return std::to_string(Dev(ctx).NowTicks()); });
  RegisterScenarioCommand("clock", [](ScenarioContext& ctx, const Args& a) {
    // At least two words, not exactly two, because a date and time written with a space arrive as
    // separate words.
    if (a.size() >= 2 && a[0] == "set") {
      std::string text = JoinArgs(a, 1);
      std::uint64_t ticks;
      if (!ParseDateTime(text, &ticks))
        Fail("clock set: not a date and time: \"" + text + "\" (use 2026-12-22T10:00:00)");
      Dev(ctx).SetClock(ticks);
    } else if (a.size() == 2 && a[0] == "advance") {
      // Any move that keeps the clock within the calendar (years 1 to 9999).
      const double span =
          static_cast<double>(kMaxTicks / kTicksPerSecond);  // NOLINT(bugprone-integer-division): whole s
      // The span is the whole calendar in full seconds, so a move in either direction, once turned
      // into ticks, is no larger than kMaxTicks and the rounding below stays in range.
      double s = script::Number(a[1], "clock advance", -span, span);
      // Signed, so that a move back past the start comes out negative: 5 s after the start,
      // `advance -10` gives minus 5 s in ticks, which the check below refuses. Unsigned, it would
      // wrap to a huge value.
      auto now = static_cast<std::int64_t>(Dev(ctx).NowTicks());
      // Rounds to the nearest tick, so a fraction such as 0.1, which a double cannot hold exactly,
      // is not cut a tick short.
      std::int64_t to = now + static_cast<std::int64_t>(std::llround(s * static_cast<double>(kTicksPerSecond)));
      if (to < 0 || to > static_cast<std::int64_t>(kMaxTicks))
        Fail("clock advance: " + a[1] + " s would move the clock from " + Dev(ctx).NowText() +
             " out of the years 1 to 9999");
      // `to` serves only the check; the clock is moved by the seconds themselves. With the check
      // first, a refused move leaves the clock as it was.
      Dev(ctx).AdvanceClock(s);
    } else if (a.size() == 1 && a[0] == "real") {
      Dev(ctx).FollowRealClock();
    } else {
      Fail("usage: clock set DATE-TIME | clock advance SECONDS | clock real");
    }
  });

  // ---- Assets a script supplies (asset-file), read by the game's own loaders ----
  RegisterScenarioAssetKind("model",
                            [](ScenarioContext& ctx, const std::string& name, const std::filesystem::path& file) {
                              auto model = std::make_unique<Model>();
                              std::string error;
                              if (!LoadModelFile(file.string(), *model, &error)) Fail("asset-file model: " + error);
                              // The asset goes by the name the script gave, not one from the file.
                              // It is set before the move below, after which `model` is empty.
                              model->SetName(name);
                              ctx.AddAsset(std::move(model));
                            });
  RegisterScenarioAssetKind("sound",
                            [](ScenarioContext& ctx, const std::string& name, const std::filesystem::path& file) {
                              std::vector<std::unique_ptr<SoundClip>> clips;
                              std::string error;
                              // The file is read as a bank that may hold several clips. One is
                              // handed on, and the others are freed with `clips` when the handler
                              // ends.
                              if (!LoadSoundBankFile(file.string(), clips, &error)) Fail("asset-file sound: " + error);
                              // The first clip with the name wins if there are duplicates.
                              // Returning at once also means the loop never goes on after an entry
                              // has been moved out.
                              for (auto& c : clips)
                                if (c->name() == name) return ctx.AddAsset(std::move(c));
                              // A bank that loads but lacks the name is a failure too, so a
                              // misspelt clip shows up here and not later as a missing asset.
                              Fail("asset-file sound: " + file.string() + " has no clip " + name);
                            });
  return true;
}();

}  // namespace
}  // namespace rt
