// The game-facing ad objects: banner views, interstitials and rewarded ads with their events.
// Each wraps one ad of the network; once destroyed (or released) every call on it does nothing
// and no event reaches it any more.
#pragma once
#include <memory>
#include <string>

#include "platform/adsdk/ad_sdk.h"
#include "platform/core/event.h"

namespace rt {

class AdService;

// What the three kinds share: the unit identifier, the network handle, destroy and release.
class AdObject {
 public:
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;
  virtual ~AdObject();  // releases the ad in the network unless destroyed already

  const std::string& adUnitId() const { return unitId_; }
  AdHandle handle() const { return handle_; }
  bool destroyed() const { return destroyed_; }
  void Destroy();  // frees the ad in the network; the object itself stays, inert

 protected:
  AdObject(std::shared_ptr<AdSdk> sdk, AdHandle handle, std::string unitId);
  // Null once destroyed: every operation checks it first.
  AdSdk* live() const { return destroyed_ ? nullptr : sdk_.get(); }

 private:
  friend class AdService;
  virtual void Deliver(const AdEvent& event) = 0;
  std::shared_ptr<AdSdk> sdk_;
  AdHandle handle_;
  std::string unitId_;
  bool destroyed_ = false;
};

class BannerView : public AdObject {
 public:
  void LoadAd(const AdRequest& request);  // shown by the network once loaded, unless hidden
  void Hide();
  void Show();
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  Signal<BannerView*, const AdEventArgs&> OnAdLoaded;
  Signal<BannerView*, const AdError&> OnAdFailedToLoad;

 private:
  friend class AdService;
  BannerView(std::shared_ptr<AdSdk> sdk, AdHandle h, std::string unitId, AdSize size, AdPosition position)
      : AdObject(std::move(sdk), h, std::move(unitId)), size_(size), position_(position) {}
  void Deliver(const AdEvent& event) override;
  AdSize size_;
  AdPosition position_;
};

class InterstitialAd : public AdObject {
 public:
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();  // opens a loaded interstitial; it stays open until the player closes it

  Signal<InterstitialAd*, const AdEventArgs&> OnAdLoaded;
  Signal<InterstitialAd*, const AdError&> OnAdFailedToLoad;
  Signal<InterstitialAd*, const AdEventArgs&> OnAdOpening;
  Signal<InterstitialAd*, const AdEventArgs&> OnAdClosed;

 private:
  friend class AdService;
  InterstitialAd(std::shared_ptr<AdSdk> sdk, AdHandle h, std::string unitId)
      : AdObject(std::move(sdk), h, std::move(unitId)) {}
  void Deliver(const AdEvent& event) override;
};

class RewardedAd : public AdObject {
 public:
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();  // plays a loaded ad; the reward comes only when it is watched to the end

  Signal<RewardedAd*, const AdEventArgs&> OnAdLoaded;
  Signal<RewardedAd*, const AdError&> OnAdFailedToLoad;
  Signal<RewardedAd*, const AdEventArgs&> OnAdOpening;
  Signal<RewardedAd*, const AdEventArgs&> OnAdClosed;
  Signal<RewardedAd*, const AdReward&> OnUserEarnedReward;

 private:
  friend class AdService;
  RewardedAd(std::shared_ptr<AdSdk> sdk, AdHandle h, std::string unitId)
      : AdObject(std::move(sdk), h, std::move(unitId)) {}
  void Deliver(const AdEvent& event) override;
};

}  // namespace rt
