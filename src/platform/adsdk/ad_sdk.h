// The mobile ad SDK boundary: ad types, failure details, and the network interface that the
// simulated network implements today and a real Android adapter can implement later.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// Where a banner docks, numbered as the game's scenes and callers pass them.
enum class AdPosition : int {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};
// False for a number outside 0..6.
bool AdPositionFromInt(int value, AdPosition* out);
const char* AdPositionName(AdPosition position);  // "top", "bottom left", ...

struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize Banner() { return {320, 50}; }
  static constexpr AdSize MediumRectangle() { return {300, 250}; }
  bool operator==(const AdSize&) const = default;
};

// An ad request. The game sends it empty (no keywords, extras or mediation settings).
struct AdRequest {};

// Failure kinds with the codes ad networks report.
enum class AdErrorCode : int { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };
const char* AdErrorCodeName(AdErrorCode code);  // "internal-error", "invalid-request", ...
bool AdErrorCodeFromName(std::string_view name, AdErrorCode* out);

// Failure details of a load.
struct AdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string domain;   // who reported it
  std::string message;  // human-readable cause
};

// What a watched rewarded ad grants.
struct AdReward {
  std::string type;
  double amount = 0;
};

// Event data of events that carry nothing (loaded, opening, closed).
struct AdEventArgs {};

// True for "ca-app-pub-" + 16 digits + "/" + 10 digits, the form of an ad unit identifier.
bool IsValidAdUnitId(std::string_view unitId);

using AdHandle = std::uint64_t;  // 0 is never a valid handle

enum class AdEventType { Loaded, FailedToLoad, Opening, Closed, EarnedReward };

// One event from the network about one ad.
struct AdEvent {
  AdHandle handle = 0;
  AdEventType type = AdEventType::Loaded;
  AdError error;    // FailedToLoad
  AdReward reward;  // EarnedReward
};

// The ad network as the game's ad objects drive it. Calls come from the main thread; the
// network reports events through the sink, from any thread (AdService hands them to the game
// at the start of a frame).
class AdSdk {
 public:
  using EventSink = std::function<void(const AdEvent&)>;
  virtual ~AdSdk() = default;

  virtual void SetEventSink(EventSink sink) = 0;
  virtual AdHandle CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual AdHandle CreateInterstitial(const std::string& unitId) = 0;
  virtual AdHandle CreateRewarded(const std::string& unitId) = 0;
  virtual void Load(AdHandle ad, const AdRequest& request) = 0;  // outcome arrives as an event
  virtual bool IsLoaded(AdHandle ad) const = 0;                  // ready to show
  virtual void Show(AdHandle ad) = 0;                            // banners: unhide; full-screen ads: open if loaded
  virtual void Hide(AdHandle ad) = 0;                            // banners only
  virtual void Destroy(AdHandle ad) = 0;                         // frees the ad; nothing more is reported about it
  // Called on the main thread at the start of every frame with the unscaled clock, for
  // networks that need pumping (the simulated one runs its clock from it).
  virtual void Update(double /*unscaledSeconds*/) {}
};

}  // namespace rt
