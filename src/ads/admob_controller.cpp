// The ad façade: which ad object is made, replaced, shown and retried when.
#include "ads/admob_controller.h"

#include "platform/adsdk/ad_service.h"
#include "platform/core/missing_service.h"

namespace {
// Decides when each ad is made, replaced, shown and asked for again. A Request... method clears
// that kind's pending retry, drops the old ad, makes a new one, subscribes the handlers and starts
// the load. The handlers close the loop: a failure schedules a retry that Update runs, a success
// resets the delay, and a closed interstitial or rewarded ad is requested anew. The rectangle
// banner stays outside this loop, with no listeners and no retry. All retry times are read from
// this one unscaled clock.
double Now() { return rt::Time::unscaledTime(); }

// Subscribes `fn` to `signal` unless already subscribed (token != 0), so that calling an
// Add...Events operation twice still runs each handler once per event.
template <class S, class F>
void Subscribe(S& signal, int& token, F fn) {
  if (token == 0) token = signal.Add(std::move(fn));
}
template <class S>
void Unsubscribe(S& signal, int& token) {
  if (token != 0) signal.Remove(token);
  token = 0;
}

// Looked up afresh at each request and never kept. Null is an expected answer, so callers must
// test it before they touch the current ad.
rt::AdService* Ads() {
  rt::AdService* ads = rt::AdService::Find();
  if (!ads) rt::ReportMissingService(rt::World::CurrentOrNull(), "AdService", "no ad is requested or shown");
  return ads;
}
}  // namespace

void AdmobController::Reflect(rt::ClassBuilder<AdmobController>& c) {
  c.Field("TestMode", &AdmobController::TestMode);
  c.Field("AdmobInfo", &AdmobController::AdmobInfo);
  c.Field("BannerPosition", &AdmobController::BannerPosition);
  c.State("withCustomConfig", &AdmobController::withCustomConfig);
  c.State("ItemName", &AdmobController::ItemName);
  c.State("ItemAmount", &AdmobController::ItemAmount);
  c.Handler("RequestBanner", &AdmobController::RequestBanner);
  c.Handler("HideBanner", &AdmobController::HideBanner);
  c.Handler("ShowBanner", &AdmobController::ShowBanner);
  c.Handler("DestroyBanner", &AdmobController::DestroyBanner);
  c.Handler("ShowRectBanner", &AdmobController::ShowRectBanner);
  c.Handler("DestroyRectBanner", &AdmobController::DestroyRectBanner);
  c.Handler("RequestInterstitial", &AdmobController::RequestInterstitial);
  c.Handler("LoadInterstitial", &AdmobController::LoadInterstitial);
  c.Handler("DestroyInterstitial", &AdmobController::DestroyInterstitial);
  c.Handler("ShowInterstitial", &AdmobController::ShowInterstitial);
  c.Handler("RequestRewardedAds", &AdmobController::RequestRewardedAds);
  // ShowRewarded is overloaded, so the cast is needed to pick the version without arguments.
  c.Handler("ShowRewarded", static_cast<void (AdmobController::*)()>(&AdmobController::ShowRewarded));
  c.Handler("AddRewardedEvents", &AdmobController::AddRewardedEvents);
  c.Handler("RemoveRewardedEvents", &AdmobController::RemoveRewardedEvents);
}
DINO_COMPONENT(AdmobController)

AdmobController::~AdmobController() {
  // Our listeners capture this façade: none may outlive it on an ad somebody else still holds.
  RemoveBannerEvents();
  RemoveInterstitialEvents();
  RemoveRewardedEvents();
  // RemoveRewardedEvents leaves the reward listener in place, so it has to be removed separately
  // here.
  if (rewardedAd) Unsubscribe(rewardedAd->OnUserEarnedReward, rewardedTokens_.earned);
}

void AdmobController::Start() {
  // A copy from a reloaded scene is on its way out: the registered façade has the ads.
  if (!IsRegistered()) return;
  // Without a configuration the rewarded ad is not requested at start either, although its own
  // request method does not need one.
  if (!AdmobInfo) {
    rt::Log::Warning("AdmobController: no AdmobIDS configuration is wired; no ads are requested");
    return;
  }
  if (AdmobInfo->UseBanner) RequestBanner();
  RequestInterstitial();
  RequestRewardedAds();
  // Logged whatever became of the requests, since none of them reports a result back here.
  rt::Log::Info("InitCompleted");
}

// Sets the due time from the current delay, then doubles the delay. With no success in between,
// the waits run 1, 2, 4, 8, 16, 32, 64 and then 120 seconds: a first failure at 10 s is retried at
// 11 s, and if that one fails at 12 s the next try is due at 14 s.
void AdmobController::Schedule(Retry& r) { r.Schedule(Now()); }

// Failure handlers only record a due time; the new request is made from here, on a later frame.
void AdmobController::Update() {
  if (!IsRegistered()) return;
  const double now = Now();
  // Each Request... clears its own pending retry.
  if (bannerRetry_.Due(now)) RequestBanner();
  if (interstitialRetry_.Due(now)) RequestInterstitial();
  if (rewardedRetry_.Due(now)) RequestRewardedAds();
}

// ---------------------------------------------------------------- banner

void AdmobController::RequestBanner() {
  if (!AdmobInfo) return;
  rt::AdService* ads = Ads();
  if (!ads) return;
  // Only the due time is cleared. The delay must survive, or repeated failures would be retried
  // every second instead of backing off. As the service check comes first, a due retry stays
  // pending while no service is found.
  bannerRetry_.due = -1;
  rt::AdPosition position;
  // Checked before the old banner is touched, so a bad position leaves that banner as it was. The
  // pending retry is already cleared by then, so the error is not repeated by Update.
  if (!rt::AdPositionFromInt(BannerPosition, &position)) {
    rt::Log::Error("AdmobController: BannerPosition " + std::to_string(BannerPosition) +
                   " is not an ad position (0 top … 6 centre); no banner is requested");
    return;
  }
  if (bannerView) {
    // Must come before bannerView is replaced. It sets the tokens back to 0; with old tokens left
    // over, AddBannerEvents would take the new banner for already subscribed and its failures
    // would go unheard.
    RemoveBannerEvents();
    bannerView->Destroy();
  }
  bannerView = ads->CreateBanner(TestMode ? BannerTestId : AdmobInfo->BannerID, BannerSize, position);
  // Subscribed before LoadAd, so that a result raised during that call is heard too.
  AddBannerEvents();
  bannerView->LoadAd(adRequest());
}

void AdmobController::AddBannerEvents() {
  if (!bannerView) return;
  Subscribe(bannerView->OnAdFailedToLoad, bannerTokens_.failed,
            [this](rt::BannerView* s, const rt::AdError& e) { HandleOnAdFailedToLoad(s, e); });
  // Watched only to reset the retry delay after a success.
  Subscribe(bannerView->OnAdLoaded, bannerTokens_.loaded, [this](rt::BannerView* s, const rt::AdEventArgs&) {
    if (s == bannerView.get()) Succeeded(bannerRetry_);
  });
}

// The tokens belong to the signals of the banner that bannerView points at now, so call this
// before pointing it at another one.
void AdmobController::RemoveBannerEvents() {
  if (!bannerView) return;
  Unsubscribe(bannerView->OnAdFailedToLoad, bannerTokens_.failed);
  Unsubscribe(bannerView->OnAdLoaded, bannerTokens_.loaded);
}

void AdmobController::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void AdmobController::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void AdmobController::DestroyBanner() {
  if (!bannerView) return;
  bannerView->Destroy();  // bannerView keeps referring to it; calls on it now do nothing
  bannerRetry_.due = -1;  // a destroyed banner is not brought back by a pending retry
}

void AdmobController::HandleOnAdFailedToLoad(rt::BannerView* sender, const rt::AdError&) {
  // A late event from a replaced banner must not schedule a retry for the current one.
  if (sender != bannerView.get()) return;
  // With the listeners gone, a second failure event from this banner cannot double the delay
  // again.
  RemoveBannerEvents();
  Schedule(bannerRetry_);
}

// ---------------------------------------------------------------- rectangle banner

void AdmobController::ShowRectBanner(int position) {
  if (!AdmobInfo) return;
  rt::AdPosition where;
  if (!rt::AdPositionFromInt(position, &where)) {
    rt::Log::Error("AdmobController: ShowRectBanner(" + std::to_string(position) +
                   ") is not an ad position (0 top … 6 centre)");
    return;
  }
  rt::AdService* ads = Ads();
  if (!ads) return;
  // Only one rectangle banner is kept. The old one is destroyed while it can still be reached,
  // because the assignment below gives up this reference to it.
  if (RectBanner) RectBanner->Destroy();
  RectBanner =
      ads->CreateBanner(TestMode ? BannerTestId : AdmobInfo->RectBannerID, rt::AdSize::MediumRectangle(), where);
  RectBanner->LoadAd(adRequest());
}

void AdmobController::DestroyRectBanner() {
  if (RectBanner) RectBanner->Destroy();
}

// ---------------------------------------------------------------- interstitial

void AdmobController::RequestInterstitial() {
  if (!AdmobInfo) return;
  rt::AdService* ads = Ads();
  if (!ads) return;
  interstitialRetry_.due = -1;
  if (interstitial) {
    // As with the banner, the tokens must return to 0 before the new ad is subscribed.
    RemoveInterstitialEvents();
    interstitial->Destroy();
  }
  interstitial = ads->CreateInterstitial(TestMode ? InterstitialTestId : AdmobInfo->InterstitialID);
  AddInterstitialEvents();
  interstitial->LoadAd(adRequest());
}

void AdmobController::LoadInterstitial() {
  RemoveInterstitialEvents();
  RequestInterstitial();
}

void AdmobController::AddInterstitialEvents() {
  if (!interstitial) return;
  auto& t = interstitialTokens_;
  Subscribe(interstitial->OnAdFailedToLoad, t.failed,
            [this](rt::InterstitialAd* s, const rt::AdError& e) { IntHandleOnAdFailedToLoad(s, e); });
  Subscribe(interstitial->OnAdOpening, t.opened,
            [this](rt::InterstitialAd* s, const rt::AdEventArgs& a) { IntHandleOnAdOpened(s, a); });
  Subscribe(interstitial->OnAdClosed, t.closed,
            [this](rt::InterstitialAd* s, const rt::AdEventArgs& a) { IntHandleOnAdClosed(s, a); });
  Subscribe(interstitial->OnAdLoaded, t.loaded,
            [this](rt::InterstitialAd* s, const rt::AdEventArgs& a) { InterstitialOnAdLoaded(s, a); });
}

void AdmobController::RemoveInterstitialEvents() {
  if (!interstitial) return;
  auto& t = interstitialTokens_;
  Unsubscribe(interstitial->OnAdFailedToLoad, t.failed);
  Unsubscribe(interstitial->OnAdOpening, t.opened);
  Unsubscribe(interstitial->OnAdClosed, t.closed);
  Unsubscribe(interstitial->OnAdLoaded, t.loaded);
}

void AdmobController::DestroyInterstitial() {
  if (!interstitial) return;
  interstitial->Destroy();
  // Otherwise a retry left from an earlier failure would bring the ad back.
  interstitialRetry_.due = -1;
}

// When nothing is loaded, no ad appears for this call: the request only prepares one, and the
// caller has to ask again later.
void AdmobController::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
  else RequestInterstitial();  // drops a load still under way and starts a new one
}

void AdmobController::InterstitialOnAdLoaded(rt::InterstitialAd* sender, const rt::AdEventArgs&) {
  if (sender == interstitial.get()) Succeeded(interstitialRetry_);
}

void AdmobController::IntHandleOnAdOpened(rt::InterstitialAd*, const rt::AdEventArgs&) {}

void AdmobController::IntHandleOnAdFailedToLoad(rt::InterstitialAd* sender, const rt::AdError&) {
  // Ignores an ad that has since been replaced; its successor has its own load under way.
  if (sender != interstitial.get()) return;
  RemoveInterstitialEvents();
  Schedule(interstitialRetry_);
}

// Asks for the next ad as soon as one closes, so that it can be loaded by the time a screen wants
// it.
void AdmobController::IntHandleOnAdClosed(rt::InterstitialAd*, const rt::AdEventArgs&) { RequestInterstitial(); }

// ---------------------------------------------------------------- rewarded

void AdmobController::RequestRewardedAds() {
  rt::AdService* ads = Ads();
  if (!ads) return;
  rewardedRetry_.due = -1;
  if (rewardedAd) {
    // Dropped, not destroyed: released once nothing holds it.
    RemoveRewardedEvents();
    Unsubscribe(rewardedAd->OnUserEarnedReward, rewardedTokens_.earned);
  }
  rewardedAd = ads->CreateRewarded(RewardedTestId);
  auto& t = rewardedTokens_;
  // Subscribed only here and held under its own token, so that removing the other rewarded
  // listeners does not stop rewards from being passed on.
  Subscribe(rewardedAd->OnUserEarnedReward, t.earned,
            [this](rt::RewardedAd* s, const rt::AdReward& r) { HandleUserEarnedReward(s, r); });
  Subscribe(rewardedAd->OnAdClosed, t.closed,
            [this](rt::RewardedAd* s, const rt::AdEventArgs& a) { HandleRewardedAdClosed(s, a); });
  // Watched so that a failed load is retried and a success resets the retry delay.
  Subscribe(rewardedAd->OnAdFailedToLoad, t.failed,
            [this](rt::RewardedAd* s, const rt::AdError& e) { HandleRewardedOnAdFailedToLoad(s, e); });
  Subscribe(rewardedAd->OnAdLoaded, t.loaded,
            [this](rt::RewardedAd* s, const rt::AdEventArgs& a) { HandleRewardedAdLoaded(s, a); });
  rewardedAd->LoadAd(adRequest());
}

void AdmobController::ShowRewarded() {
  if (rewardedAd) rewardedAd->Show();  // also one still loading, or whose load failed
  else RequestRewardedAds();
}

// The item and amount are stored before the ad is shown, because the reward arrives through
// HandleUserEarnedReward, which reads them from these fields.
void AdmobController::ShowRewarded(const std::string& item, double amount) {
  ItemName = item;
  ItemAmount = amount;
  withCustomConfig = true;
  ShowRewarded();
}

// Right after a request only the opening listener is missing, so only that one is added. After
// RemoveRewardedEvents all four come back.
void AdmobController::AddRewardedEvents() {
  if (!rewardedAd) return;
  auto& t = rewardedTokens_;
  Subscribe(rewardedAd->OnAdLoaded, t.loaded,
            [this](rt::RewardedAd* s, const rt::AdEventArgs& a) { HandleRewardedAdLoaded(s, a); });
  Subscribe(rewardedAd->OnAdFailedToLoad, t.failed,
            [this](rt::RewardedAd* s, const rt::AdError& e) { HandleRewardedOnAdFailedToLoad(s, e); });
  Subscribe(rewardedAd->OnAdOpening, t.opening,
            [this](rt::RewardedAd* s, const rt::AdEventArgs& a) { HandleRewardedAdOpening(s, a); });
  Subscribe(rewardedAd->OnAdClosed, t.closed,
            [this](rt::RewardedAd* s, const rt::AdEventArgs& a) { HandleRewardedAdClosed(s, a); });
}

// Leaves the reward listener alone: an ad stripped of these four can still pay out.
void AdmobController::RemoveRewardedEvents() {
  if (!rewardedAd) return;
  auto& t = rewardedTokens_;
  Unsubscribe(rewardedAd->OnAdLoaded, t.loaded);
  Unsubscribe(rewardedAd->OnAdFailedToLoad, t.failed);
  Unsubscribe(rewardedAd->OnAdOpening, t.opening);
  Unsubscribe(rewardedAd->OnAdClosed, t.closed);
}

void AdmobController::HandleRewardedAdLoaded(rt::RewardedAd* sender, const rt::AdEventArgs&) {
  if (sender == rewardedAd.get()) Succeeded(rewardedRetry_);
}

void AdmobController::HandleRewardedAdOpening(rt::RewardedAd*, const rt::AdEventArgs&) {}

void AdmobController::HandleRewardedOnAdFailedToLoad(rt::RewardedAd* sender, const rt::AdError&) {
  if (sender != rewardedAd.get()) return;
  // The failed ad stays in rewardedAd, with its reward listener, until the retry replaces it.
  RemoveRewardedEvents();
  Schedule(rewardedRetry_);
}

void AdmobController::HandleRewardedAdClosed(rt::RewardedAd*, const rt::AdEventArgs&) { RequestRewardedAds(); }

void AdmobController::HandleUserEarnedReward(rt::RewardedAd*, const rt::AdReward& reward) {
  if (OnUserRewarded.empty()) return;  // nobody listens: the reward is dropped
  // The caller's item and amount take the place of the ad's own: after ShowRewarded("Coins", 100)
  // listeners get "Coins" and 100, whatever the ad reports.
  if (withCustomConfig) OnUserRewarded.Invoke(ItemName, ItemAmount);
  else OnUserRewarded.Invoke(reward.type, reward.amount);
}
