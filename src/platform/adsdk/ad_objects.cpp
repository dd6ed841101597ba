// Ad objects: operations forwarded to the network while alive, events fanned out to listeners.
#include "platform/adsdk/ad_objects.h"

namespace rt {

// Every operation goes through live(), which gives the shared network until Destroy has run and
// null afterwards, so calls on a destroyed object do nothing. In the other direction, AdService
// finds the object by its handle and calls Deliver, which turns the event type into the matching
// signal with the object itself as sender. Destroy and the destructor share destroyed_, so between
// them the network is told to free the handle once.
AdObject::AdObject(std::shared_ptr<AdSdk> sdk, AdHandle handle, std::string unitId)
    : sdk_(std::move(sdk)), handle_(handle), unitId_(std::move(unitId)) {}

AdObject::~AdObject() {
  // A replaced ad that nobody holds any more is released in the network, not leaked.
  if (!destroyed_ && sdk_) sdk_->Destroy(handle_);
}

void AdObject::Destroy() {
  if (destroyed_) return;
  // Set before the network call, so live() is already null should that call lead back here.
  destroyed_ = true;
  if (sdk_) sdk_->Destroy(handle_);
}

void BannerView::LoadAd(const AdRequest& request) {
  if (AdSdk* s = live()) s->Load(handle(), request);
}
void BannerView::Hide() {
  if (AdSdk* s = live()) s->Hide(handle());
}
void BannerView::Show() {
  if (AdSdk* s = live()) s->Show(handle());
}
// The other event types have no signal on a banner and are dropped.
void BannerView::Deliver(const AdEvent& e) {
  if (e.type == AdEventType::Loaded) OnAdLoaded.Invoke(this, AdEventArgs{});
  else if (e.type == AdEventType::FailedToLoad) OnAdFailedToLoad.Invoke(this, e.error);
}

void InterstitialAd::LoadAd(const AdRequest& request) {
  if (AdSdk* s = live()) s->Load(handle(), request);
}
bool InterstitialAd::IsLoaded() const {
  const AdSdk* s = live();
  return s && s->IsLoaded(handle());
}
void InterstitialAd::Show() {
  if (AdSdk* s = live()) s->Show(handle());
}
void InterstitialAd::Deliver(const AdEvent& e) {
  switch (e.type) {
    case AdEventType::Loaded: OnAdLoaded.Invoke(this, AdEventArgs{}); break;
    case AdEventType::FailedToLoad: OnAdFailedToLoad.Invoke(this, e.error); break;
    case AdEventType::Opening: OnAdOpening.Invoke(this, AdEventArgs{}); break;
    case AdEventType::Closed: OnAdClosed.Invoke(this, AdEventArgs{}); break;
    case AdEventType::EarnedReward: break;
  }
}

void RewardedAd::LoadAd(const AdRequest& request) {
  if (AdSdk* s = live()) s->Load(handle(), request);
}
bool RewardedAd::IsLoaded() const {
  const AdSdk* s = live();
  return s && s->IsLoaded(handle());
}
void RewardedAd::Show() {
  if (AdSdk* s = live()) s->Show(handle());
}
// The simulated network sends EarnedReward before Closed, so a fully watched ad raises the reward
// signal first; a skipped one raises only OnAdClosed.
void RewardedAd::Deliver(const AdEvent& e) {
  switch (e.type) {
    case AdEventType::Loaded: OnAdLoaded.Invoke(this, AdEventArgs{}); break;
    case AdEventType::FailedToLoad: OnAdFailedToLoad.Invoke(this, e.error); break;
    case AdEventType::Opening: OnAdOpening.Invoke(this, AdEventArgs{}); break;
    case AdEventType::Closed: OnAdClosed.Invoke(this, AdEventArgs{}); break;
    case AdEventType::EarnedReward: OnUserEarnedReward.Invoke(this, e.reward); break;
  }
}

}  // namespace rt
