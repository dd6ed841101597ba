// The device: activity indicator, opening URLs, the application identifier, quitting, keeping
// the screen awake, graphics quality presets and the local clock. Headless, each is recorded
// so tests and scenarios can read it; the windowed game hands them on to the system.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/device/local_clock.h"
#include "platform/look/device_look.h"

namespace rt {

class Engine;

enum class IndicatorStyle { DontShow, Large, Small, InversedLarge, InversedSmall };
const char* IndicatorStyleName(IndicatorStyle style);

// One graphics quality preset: every setting it applies at once.
struct QualityPreset {
  std::string name;
  float shadowDistance = 0;  // metres; 0 draws no shadows
  int textureQuality = 0;    // 0 full-size textures, 1 half, 2 quarter
  int antiAliasing = 0;      // samples: 0, 2, 4 or 8
  float renderScale = 1;     // fraction of the screen's resolution
  bool vsync = true;
  bool fog = true;
  float detailDistance = 90;  // metres out to which small scenery (grass, bushes, rocks) shows
};
// Low, Medium, High.
std::vector<QualityPreset> DefaultQualityPresets();

inline constexpr const char* kDefaultAppIdentifier = "com.dinoscope.game";

// What assets/config/app.json gives: {"identifier": "com.dinoscope.game"}.
struct AppConfig {
  std::string identifier;  // "" when the file gives none
};
// Reads and checks the file's text. False with "<file>: <JSON pointer>: <what was expected>"
// in `error` on bad syntax, an unknown or repeated key, or an identifier that is not a package
// name (dot-separated names of letters, digits and '_', at least two); `out` is untouched then.
bool ParseAppConfig(const std::string& text, const std::string& displayName, AppConfig* out, std::string* error);
// The same from the file at `path` (messages name it by `path`).
bool ReadAppConfigFile(const std::string& path, AppConfig* out, std::string* error);

class DeviceService : public Service, public LookSource<DeviceLook> {
 public:
  explicit DeviceService(Engine& engine);
  explicit DeviceService(Engine* engine);  // null: no engine (the clock follows real time only)

  // ---- Activity indicator ----
  void SetActivityIndicatorStyle(IndicatorStyle style) { indicatorStyle_ = style; }
  IndicatorStyle activityIndicatorStyle() const { return indicatorStyle_; }
  void StartActivityIndicator() { indicatorOn_ = true; }
  void StopActivityIndicator() {
    indicatorOn_ = false;
    stopAfterFrame_ = 0;
  }
  bool activityIndicatorOn() const { return indicatorOn_; }
  // The indicator is a loading cue: a scene loaded while it runs stops it once that scene has
  // run its first frame, so it never stays up over the screen it was waiting for.
  void OnSceneLoaded(Scene& scene) override;
  void OnFrameEnd() override;

  // ---- URLs ----
  // Opens `url` (recorded headless). A URL without a scheme or with blanks or control
  // characters is refused with a warning and not recorded.
  bool OpenURL(const std::string& url);
  const std::string& lastOpenedURL() const { return lastUrl_; }
  int openedURLCount() const { return urlCount_; }
  // Who hands a URL to the system (the windowed game: the desktop's browser); none headless.
  // False from it is logged with the URL.
  void SetUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }

  // ---- The display (the window applies a change at its next frame; headless it is kept) ----
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  void SetVsync(bool on);
  bool vsync() const { return vsync_; }
  // Counts the changes asked for, so the window applies each one once.
  unsigned displayChanges() const { return displayChanges_; }

  // ---- The application ----
  // The installed package's identifier: "identifier" of assets/config/app.json, else
  // kDefaultAppIdentifier.
  const std::string& applicationIdentifier() const { return appId_; }
  // Reads the identifier from a config file; a missing file keeps the default, a bad one is
  // logged and keeps the default. Returns whether the file gave one.
  bool LoadAppConfig(const std::string& path);
  // Asks the app loop to end after this frame.
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  void SetKeepScreenOn(bool on) { keepScreenOn_ = on; }
  bool keepScreenOn() const { return keepScreenOn_; }

  // ---- Graphics quality ----
  const std::vector<QualityPreset>& qualityPresets() const { return presets_; }
  // Replaces the presets and applies the one at the current index (clamped).
  void SetQualityPresets(std::vector<QualityPreset> presets);
  // Applies every setting of the preset at `index`. An index outside the list is clamped to
  // the nearest preset, with a warning. Returns the index applied.
  int SetQualityLevel(int index);
  int qualityLevel() const { return level_; }
  // The settings in force (those of the last preset applied).
  const QualityPreset& quality() const { return applied_; }

  // What the renderer shows of the above: the preset's fog, scale, distances and the spinner.
  void Describe(DeviceLook& look) const override;

  // ---- Local clock ----
  // Local time now in ticks: real local time, unless set; a set clock then runs on with the
  // engine's real (unscaled) frame time. Advancing moves either by the given seconds.
  std::uint64_t NowTicks() const;
  std::string NowText() const { return FormatDateTime(NowTicks()); }
  void SetClock(std::uint64_t ticks);
  void AdvanceClock(double seconds);  // negative moves it back (not before 0001-01-01)
  void FollowRealClock();
  bool clockSet() const { return clockSet_; }

 private:
  double EngineSeconds() const;
  Engine* engine_;
  IndicatorStyle indicatorStyle_ = IndicatorStyle::DontShow;
  bool indicatorOn_ = false;
  std::uint64_t stopAfterFrame_ = 0;  // 1 + the frame in which the awaited scene loaded; 0 none
  std::string lastUrl_;
  int urlCount_ = 0;
  std::function<bool(const std::string&)> urlOpener_;
  bool fullscreen_ = false, vsync_ = true;
  unsigned displayChanges_ = 0;
  std::string appId_ = kDefaultAppIdentifier;
  bool quit_ = false;
  bool keepScreenOn_ = false;
  std::vector<QualityPreset> presets_;
  int level_ = 0;
  QualityPreset applied_;
  bool clockSet_ = false;
  std::uint64_t clockBase_ = 0;   // ticks when set
  double clockSetAt_ = 0;         // engine seconds when set
  std::int64_t clockOffset_ = 0;  // ticks added by AdvanceClock
};

// Game code's calls, on the current engine's device. Without one (an engine built without
// services, a unit test) each call is a no-op or answers a neutral value (0, ""), and the log
// says so once per engine.
struct Device {
  static DeviceService* Service();  // nullptr when the current engine has no device service
  // The device itself, for code that needs the object: without one, a stand-in kept for the
  // process (with the one log line), so the reference is always valid.
  static DeviceService& Get();
  static void SetActivityIndicatorStyle(IndicatorStyle style);
  static void StartActivityIndicator();
  static void StopActivityIndicator();
  static void OpenURL(const std::string& url);
  static std::string applicationIdentifier();
  static void Quit();
  static void SetKeepScreenOn(bool on);
  static void SetQualityLevel(int index);
  static int qualityLevel();
  static std::uint64_t NowTicks();
  static std::string NowText();
};

}  // namespace rt
