// The device service: indicator, URLs, identity, quit, keep-awake, quality and the clock.
#include "platform/device/device.h"
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/asset_reader.h"
#include "platform/core/log.h"
#include "platform/core/missing_service.h"
#include "platform/scene/checked_reader.h"

namespace rt {

// Keeps the device's state in one service per engine and gives game code static calls that forward
// to it. Setters here mostly record what was asked. Describe copies the applied quality preset and
// the spinner state into the look that is drawn, and an opener, when set, is handed each accepted
// URL. The constructor picks a preset and reads the application identifier, both of which can be
// replaced later. Scene loads and frame ends together switch the activity indicator off. The clock
// is worked out on each read from a base, the engine's elapsed real time and an offset.
const char* IndicatorStyleName(IndicatorStyle style) {
  switch (style) {
    case IndicatorStyle::DontShow: return "DontShow";
    case IndicatorStyle::Large: return "Large";
    case IndicatorStyle::Small: return "Small";
    case IndicatorStyle::InversedLarge: return "InversedLarge";
    case IndicatorStyle::InversedSmall: return "InversedSmall";
  }
  // Reached only by a value outside the enumerators, which then reads as no indicator.
  return "DontShow";
}

// Order matters: the constructor starts on the last entry, so the best preset belongs at the end.
// Values follow the field order of QualityPreset, where a higher textureQuality means smaller
// textures (2 is quarter size).
std::vector<QualityPreset> DefaultQualityPresets() {
  return {
      {"Low", 0, 2, 0, 0.6f, false, false, 40},
      {"Medium", 40, 1, 2, 0.8f, true, true, 60},
      {"High", 120, 0, 4, 1.0f, true, true, 90},
  };
}

DeviceService::DeviceService(Engine& engine) : DeviceService(&engine) {}

// Both constructors end here. With a null engine the config file is not looked for, and appId_
// keeps its default.
DeviceService::DeviceService(Engine* engine) : LookSource(engine), engine_(engine), presets_(DefaultQualityPresets()) {
  // Phones start on the best preset the game ships; the settings panel can lower it.
  level_ = static_cast<int>(presets_.size()) - 1;
  // A copy, not a reference into presets_, so the settings in force survive the list being
  // replaced.
  applied_ = presets_[static_cast<std::size_t>(level_)];
  if (engine_) {
    const AssetReader assets(engine_->assetsDir());
    if (!assets.empty()) LoadAppConfig(assets.PathOf("config/app.json"));
  }
}
DINO_SERVICE(DeviceService)

void DeviceService::Describe(DeviceLook& look) const {
  look.fog = applied_.fog;
  look.renderScale = applied_.renderScale;
  look.detailDistance = applied_.detailDistance;
  look.shadowDistance = applied_.shadowDistance;
  // Both conditions are needed: an indicator started while the style is DontShow draws nothing.
  // Size and inversion are separate flags, so InversedSmall sets both and Large sets neither.
  look.spinner = indicatorOn_ && indicatorStyle_ != IndicatorStyle::DontShow;
  look.spinnerSmall = indicatorStyle_ == IndicatorStyle::Small || indicatorStyle_ == IndicatorStyle::InversedSmall;
  look.spinnerInversed =
      indicatorStyle_ == IndicatorStyle::InversedLarge || indicatorStyle_ == IndicatorStyle::InversedSmall;
}

void DeviceService::OnSceneLoaded(Scene& /*scene*/) {
  // A scene loaded in frame 10 stores 11. OnFrameEnd then leaves the indicator up at the end of
  // frame 10 and stops it at the end of frame 11. A further load while it is still on moves the
  // stop later.
  if (indicatorOn_ && engine_) stopAfterFrame_ = engine_->frameCount() + 1;
}

void DeviceService::OnFrameEnd() {
  // The frame count grows at the start of a frame: past the load's frame, the scene has run one.
  if (stopAfterFrame_ != 0 && engine_ && engine_->frameCount() >= stopAfterFrame_) StopActivityIndicator();
}

namespace {
bool ValidUrl(const std::string& url) {
  std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!alpha(url[0])) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    char c = url[i];
    if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  // Read as unsigned char so that bytes from 0x80 up are not negative and mistaken for control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return colon + 1 < url.size();
}

// Reverse-domain form: two or more dot-separated names of letters, digits and '_', each
// starting with a letter (what the stores accept, and safe inside a store link).
bool ValidAppId(const std::string& id) {
  int segments = 0;
  std::size_t start = 0;
  // The bound includes id.size() so that a trailing dot is seen: "com." leaves start at 4, the
  // size, where the empty segment is refused. An empty id fails the same way on the first pass.
  while (start <= id.size()) {
    std::size_t dot = id.find('.', start);
    std::string seg = id.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (seg.empty() || !((seg[0] >= 'a' && seg[0] <= 'z') || (seg[0] >= 'A' && seg[0] <= 'Z'))) return false;
    for (char c : seg)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    ++segments;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return segments >= 2;
}
}  // namespace

// Works on a local config and moves it to `out` only on success, which is what leaves the caller's
// value untouched after an error.
bool ParseAppConfig(const std::string& text, const std::string& displayName, AppConfig* out, std::string* error) {
  AppConfig config;
  bool ok = checked::Read(
      text, displayName,
      [&](const checked::Node& doc) {
        doc.Object("an object with an \"identifier\"", "top-level", {"identifier"});
        if (auto id = doc.Find("identifier")) {
          config.identifier = id->String("a package name such as \"com.dinoscope.game\"");
          if (!ValidAppId(config.identifier))
            id->Fail("expected a package name such as \"com.dinoscope.game\", got " + checked::Describe(id->value()));
        }
      },
      error);
  if (ok) *out = std::move(config);
  return ok;
}

bool ReadAppConfigFile(const std::string& path, AppConfig* out, std::string* error) {
  std::string text;
  return checked::ReadFileText(path, &text, error) && ParseAppConfig(text, path, out, error);
}

bool DeviceService::OpenURL(const std::string& url) {
  if (!ValidUrl(url)) {
    Log::Warning("OpenURL refused \"" + url + "\": not a URL with a scheme and no blanks");
    return false;
  }
  // Recorded before the opener runs, so the result and the count tell that the URL was accepted,
  // not that the system opened it. An opener that fails is only logged.
  lastUrl_ = url;
  ++urlCount_;
  if (urlOpener_ && !urlOpener_(url)) Log::Warning("OpenURL: the system could not open \"" + url + "\"");
  return true;
}

void DeviceService::SetFullscreen(bool on) {
  // Asking for the state already in force must not raise displayChanges_, which the window watches
  // to know there is something to apply. SetVsync follows the same rule and shares the counter.
  if (fullscreen_ == on) return;
  fullscreen_ = on;
  ++displayChanges_;
}

void DeviceService::SetVsync(bool on) {
  if (vsync_ == on) return;
  vsync_ = on;
  ++displayChanges_;
}

bool DeviceService::LoadAppConfig(const std::string& path) {
  // Tested apart from the read so that an absent file stays silent, while one that opens but does
  // not parse is logged as an error.
  if (!CanOpenFile(path)) return false;  // no file: the default stands
  AppConfig config;
  std::string error;
  if (!ReadAppConfigFile(path, &config, &error)) {
    Log::Error(error + "; the application identifier stays " + appId_);
    return false;
  }
  // A config without an identifier parses to "", which must not replace the one in appId_.
  if (config.identifier.empty()) return false;
  appId_ = config.identifier;
  return true;
}

void DeviceService::SetQualityPresets(std::vector<QualityPreset> presets) {
  if (presets.empty()) {
    Log::Warning("SetQualityPresets: an empty list is refused; the presets stay");
    return;
  }
  presets_ = std::move(presets);
  // Limiting the index first avoids the out-of-range warning when the new list is shorter: at
  // level 2 with a single new preset it asks for 0. The call is needed even if the index stays the
  // same, since applied_ still holds the old preset's settings.
  SetQualityLevel(std::min(level_, static_cast<int>(presets_.size()) - 1));
}

int DeviceService::SetQualityLevel(int index) {
  int last = static_cast<int>(presets_.size()) - 1;
  // Relies on presets_ never being empty, which SetQualityPresets ensures by refusing an empty
  // list. With three presets, 5 becomes 2 and -1 becomes 0.
  int applied = std::clamp(index, 0, last);
  if (applied != index)
    Log::Warning("quality level " + std::to_string(index) + " is outside 0.." + std::to_string(last) + "; using " +
                 std::to_string(applied) + " (" + presets_[static_cast<std::size_t>(applied)].name + ")");
  level_ = applied;
  applied_ = presets_[static_cast<std::size_t>(applied)];
  return applied;
}

// Unscaled time, so a set clock keeps running when the game's time scale is 0. Without an engine
// it reads 0 each time, and a set clock stands still until it is moved.
double DeviceService::EngineSeconds() const { return engine_ ? engine_->unscaledTime() : 0.0; }

std::uint64_t DeviceService::NowTicks() const {
  std::int64_t base;
  if (clockSet_) {
    // Set at engine second 12.0 and read at 14.5, the clock has gained 2.5 seconds, or 25,000,000
    // ticks.
    base =
        static_cast<std::int64_t>(clockBase_) +
        static_cast<std::int64_t>(std::llround((EngineSeconds() - clockSetAt_) * static_cast<double>(kTicksPerSecond)));
  } else {
    base = static_cast<std::int64_t>(RealLocalTicks());
  }
  std::int64_t t = base + clockOffset_;
  // Checked while still signed: cast to unsigned first, a negative sum would become huge and come
  // out as kMaxTicks.
  if (t < 0) return 0;
  return std::min(static_cast<std::uint64_t>(t), kMaxTicks);
}

void DeviceService::SetClock(std::uint64_t ticks) {
  clockSet_ = true;
  clockBase_ = std::min(ticks, kMaxTicks);
  clockSetAt_ = EngineSeconds();
  // Earlier advances are dropped, so the next read starts from exactly the given ticks.
  clockOffset_ = 0;
}

void DeviceService::AdvanceClock(double seconds) {
  // Moving back stops at 0001-01-01.
  auto delta = static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
  std::int64_t now = static_cast<std::int64_t>(NowTicks());
  // Trims the step back to what is left, so the clock lands on tick 0 and a later advance counts
  // from there.
  if (now + delta < 0) delta = -now;
  clockOffset_ += delta;
}

void DeviceService::FollowRealClock() {
  clockSet_ = false;
  clockOffset_ = 0;
}

// Looks the service up on each call, so it follows a change of current engine. It logs nothing,
// unlike Reached.
DeviceService* Device::Service() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetService<DeviceService>() : nullptr;
}

namespace {
// The facade's calls: the device service, or null after the one log line for its absence.
DeviceService* Reached() {
  DeviceService* d = Device::Service();
  if (!d) ReportMissingService(Engine::CurrentOrNull(), "DeviceService", "device calls do nothing and read 0 or \"\"");
  return d;
}
}  // namespace

DeviceService& Device::Get() {
  if (DeviceService* d = Reached()) return *d;
  // Built on the first call that finds no device and kept from then on, so what one caller sets on
  // it is seen by later ones.
  static DeviceService standIn(static_cast<Engine*>(nullptr));
  return standIn;
}

void Device::SetActivityIndicatorStyle(IndicatorStyle style) {
  if (DeviceService* d = Reached()) d->SetActivityIndicatorStyle(style);
}
void Device::StartActivityIndicator() {
  if (DeviceService* d = Reached()) d->StartActivityIndicator();
}
void Device::StopActivityIndicator() {
  if (DeviceService* d = Reached()) d->StopActivityIndicator();
}
void Device::OpenURL(const std::string& url) {
  if (DeviceService* d = Reached()) d->OpenURL(url);
}
std::string Device::applicationIdentifier() {
  DeviceService* d = Reached();
  return d ? d->applicationIdentifier() : std::string();
}
void Device::Quit() {
  if (DeviceService* d = Reached()) d->Quit();
}
void Device::SetKeepScreenOn(bool on) {
  if (DeviceService* d = Reached()) d->SetKeepScreenOn(on);
}
void Device::SetQualityLevel(int index) {
  if (DeviceService* d = Reached()) d->SetQualityLevel(index);
}
int Device::qualityLevel() {
  DeviceService* d = Reached();
  // The neutral 0 is also the index of the first preset; callers that must tell the two apart can
  // test Service() for null.
  return d ? d->qualityLevel() : 0;
}
std::uint64_t Device::NowTicks() {
  DeviceService* d = Reached();
  return d ? d->NowTicks() : 0;
}
std::string Device::NowText() {
  DeviceService* d = Reached();
  return d ? d->NowText() : std::string();
}

}  // namespace rt
