// The simulated mobile ad network shipped with the game: deterministic for a seed, with a
// configurable fill rate, load delay and failures, and a player who watches, skips or closes
// full-screen ads (scenario commands and tests act as that player). Its state says which ads
// show where, for the windowed game to draw them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/ad_config.h"
#include "platform/adsdk/ad_sdk.h"

namespace rt {

// What the network counts by: banners of the rectangle size count as "rect".
enum class AdKind { Banner = 0, Rect = 1, Interstitial = 2, Rewarded = 3 };
constexpr int kAdKindCount = 4;
const char* AdKindName(AdKind kind);  // "banner", "rect", "interstitial", "rewarded"
bool AdKindFromName(std::string_view name, AdKind* out);

class SimulatedAdNetwork : public AdSdk {
 public:
  enum class State { Created, Loading, Loaded, Failed, Showing, Done };

  // One live ad as the network sees it.
  struct AdInfo {
    AdHandle handle = 0;
    AdKind kind = AdKind::Banner;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    State state = State::Created;
    bool hidden = false;   // banners: hidden by the game
    bool visible = false;  // banners: loaded and not hidden, so on screen
  };

  explicit SimulatedAdNetwork(SimulatedNetworkSettings settings = {});

  // ---- Knobs ----
  const SimulatedNetworkSettings& settings() const { return settings_; }
  void Seed(std::uint64_t seed);
  void SetFillRate(double rate);      // clamped to 0..1
  void SetLoadDelay(double seconds);  // at least 0
  void SetRewardedLength(double seconds);
  void SetCloseAfter(double seconds);  // at least 0
  void SetOnline(bool online);
  void SetReward(AdReward reward) { settings_.reward = std::move(reward); }
  // The next request of that kind fails with `code` (queued: two calls fail two requests).
  void FailNext(AdKind kind, AdErrorCode code = AdErrorCode::NoFill);

  // ---- The player ----
  // Watches the playing rewarded ad to its end now (reward, then closed). False when none plays.
  bool FinishRewarded();
  // Skips the playing rewarded ad: closed, no reward. False when none plays.
  bool SkipRewarded();
  // Closes the open full-screen ad (a rewarded ad closed early pays nothing). False when none.
  bool CloseFullScreen();

  // ---- State ----
  int RequestCount(AdKind kind) const { return requests_[static_cast<int>(kind)]; }
  int ShownCount(AdKind kind) const { return shown_[static_cast<int>(kind)]; }
  std::vector<AdInfo> Ads() const;                 // live ads in creation order
  const AdInfo* FindAd(AdHandle ad) const;         // null when unknown or destroyed
  bool BannerVisible() const;                      // a standard banner is on screen
  int VisibleCount(AdKind kind) const;             // banners and rectangles on screen
  std::optional<AdPosition> RectPosition() const;  // the newest rectangle on screen
  std::optional<AdKind> ShowingKind() const;       // the open full-screen ad
  double RewardedRemaining() const;                // seconds left of the playing video, or 0
  double RewardedLength() const;                   // how long the playing video lasts, or 0
  // Seconds until the open full-screen ad shows its close (or skip) button, or 0. The player's
  // calls above close it at any time; the window offers the button only after this.
  double CloseIn() const;
  bool HasLoaded(AdKind kind) const;  // a loaded ad of that kind waits to show
  double now() const { return now_; }

  // ---- AdSdk ----
  void SetEventSink(EventSink sink) override { sink_ = std::move(sink); }
  AdHandle CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  AdHandle CreateInterstitial(const std::string& unitId) override;
  AdHandle CreateRewarded(const std::string& unitId) override;
  void Load(AdHandle ad, const AdRequest& request) override;
  bool IsLoaded(AdHandle ad) const override;
  void Show(AdHandle ad) override;
  void Hide(AdHandle ad) override;
  void Destroy(AdHandle ad) override;
  void Update(double unscaledSeconds) override;

 private:
  struct Ad {
    AdInfo info;
    double due = 0;                  // Loading: when the outcome is reported
    std::optional<AdError> outcome;  // Loading: the failure to report, or none for a fill
    double opened = 0;               // Showing: when it opened
    double playEnd = 0;              // Showing rewarded: when the video ends
  };
  Ad* Get(AdHandle ad);
  const Ad* Get(AdHandle ad) const;
  AdHandle Add(AdKind kind, const std::string& unitId, AdSize size, AdPosition position);
  std::optional<AdError> DecideOutcome(const Ad& ad);
  double NextRandom();  // in [0, 1)
  void Emit(AdEvent event);
  void SetVisible(Ad& ad);
  void EndShow(Ad& ad, bool rewarded);

  SimulatedNetworkSettings settings_;
  std::uint64_t rng_ = 0;
  double now_ = 0;
  EventSink sink_;
  std::vector<Ad> ads_;  // creation order; destroyed ones are erased
  AdHandle nextHandle_ = 1;
  std::vector<std::pair<AdKind, AdErrorCode>> failNext_;
  int requests_[kAdKindCount] = {};
  int shown_[kAdKindCount] = {};
};

}  // namespace rt
