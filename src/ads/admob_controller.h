// AdmobController: the game's one ad façade. It keeps a banner, a rectangle banner, an
// interstitial and a rewarded ad, requests them at start and again after they close or fail,
// shows them when screens ask, and passes earned rewards on through OnUserRewarded.
#pragma once
#include <memory>
#include <string>

#include "ads/ad_retry.h"
#include "ads/admob_ids.h"
#include "ads/az_singleton.h"
#include "platform/adsdk/ad_objects.h"

class AdmobController : public AzSingleton<AdmobController> {
 public:
  // Built-in ad units (made-up values of the right form, one publisher for all three).
  static constexpr const char* BannerTestId = "ca-app-pub-4817203956201748/3958102746";
  static constexpr const char* InterstitialTestId = "ca-app-pub-4817203956201748/7120495836";
  static constexpr const char* RewardedTestId = "ca-app-pub-4817203956201748/5561038294";

  // A failed load is asked again after this long, doubling up to the cap (ads/ad_retry.h).
  static constexpr double kFirstRetryDelay = AdRetry::kFirstDelay;
  static constexpr double kMaxRetryDelay = AdRetry::kMaxDelay;

  bool TestMode = false;
  AdmobIDS* AdmobInfo = nullptr;
  inline static rt::Signal<std::string, double> OnUserRewarded;  // (item, amount)
  inline static rt::Signal<std::string> OnUserRewardedFailed;    // (reason); raised on no path
  std::shared_ptr<rt::BannerView> bannerView;
  std::shared_ptr<rt::BannerView> RectBanner;
  int BannerPosition = 0;  // 0 top … 6 centre, as the scene sets it
  rt::AdSize BannerSize = rt::AdSize::Banner();
  std::shared_ptr<rt::InterstitialAd> interstitial;
  std::shared_ptr<rt::RewardedAd> rewardedAd;
  bool withCustomConfig = false;
  std::string ItemName;
  double ItemAmount = 0;

  static void Reflect(rt::ClassBuilder<AdmobController>& c);
  AdmobController() = default;
  ~AdmobController() override;

  void Start() override;   // the start-up: request the ads, log "InitCompleted"
  void Update() override;  // due retries of failed loads

  rt::AdRequest adRequest() const { return rt::AdRequest{}; }  // a new, empty request

  void RequestBanner();
  void AddBannerEvents();
  void RemoveBannerEvents();
  void HideBanner();
  void ShowBanner();
  void DestroyBanner();
  void HandleOnAdFailedToLoad(rt::BannerView* sender, const rt::AdError& error);

  void ShowRectBanner(int position);
  void DestroyRectBanner();

  void RequestInterstitial();
  void LoadInterstitial();
  void AddInterstitialEvents();
  void RemoveInterstitialEvents();
  void DestroyInterstitial();
  void ShowInterstitial();
  void InterstitialOnAdLoaded(rt::InterstitialAd* sender, const rt::AdEventArgs& args);
  void IntHandleOnAdOpened(rt::InterstitialAd* sender, const rt::AdEventArgs& args);
  void IntHandleOnAdFailedToLoad(rt::InterstitialAd* sender, const rt::AdError& error);
  void IntHandleOnAdClosed(rt::InterstitialAd* sender, const rt::AdEventArgs& args);

  void RequestRewardedAds();
  void ShowRewarded();
  void ShowRewarded(const std::string& item, double amount);
  void AddRewardedEvents();
  void RemoveRewardedEvents();
  void HandleRewardedAdLoaded(rt::RewardedAd* sender, const rt::AdEventArgs& args);
  void HandleRewardedAdOpening(rt::RewardedAd* sender, const rt::AdEventArgs& args);
  void HandleRewardedOnAdFailedToLoad(rt::RewardedAd* sender, const rt::AdError& error);
  void HandleRewardedAdClosed(rt::RewardedAd* sender, const rt::AdEventArgs& args);
  void HandleUserEarnedReward(rt::RewardedAd* sender, const rt::AdReward& reward);

  // When the next retry of each kind is due (unscaled seconds), or a negative number.
  double bannerRetryAt() const { return bannerRetry_.due; }
  double interstitialRetryAt() const { return interstitialRetry_.due; }
  double rewardedRetryAt() const { return rewardedRetry_.due; }

 private:
  using Retry = AdRetry;
  static void Schedule(Retry& r);
  static void Succeeded(Retry& r) { r.Succeeded(); }

  // Listener tokens on the current ad objects (0: not subscribed).
  struct BannerTokens {
    int failed = 0, loaded = 0;
  };
  struct InterstitialTokens {
    int failed = 0, opened = 0, closed = 0, loaded = 0;
  };
  struct RewardedTokens {
    int loaded = 0, failed = 0, opening = 0, closed = 0, earned = 0;
  };

  BannerTokens bannerTokens_;
  InterstitialTokens interstitialTokens_;
  RewardedTokens rewardedTokens_;
  Retry bannerRetry_, interstitialRetry_, rewardedRetry_;
};
