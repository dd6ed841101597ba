// The video-ad driver: its calls to the video network and what it logs of the answers.
#include "ads/tarvo_ads_plug.h"

#include "platform/adsdk/video_ad_service.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/saturating.h"

void TarvoAdsPlug::Reflect(rt::ClassBuilder<TarvoAdsPlug>& c) {
  c.Field("gameId", &TarvoAdsPlug::gameId);
  c.Field("rewardedad", &TarvoAdsPlug::rewardedad);
  c.Field("testMode", &TarvoAdsPlug::testMode);
  c.Field("cashEffect", &TarvoAdsPlug::cashEffect);
  c.Handler("PlayAd", &TarvoAdsPlug::PlayAd);
  c.Handler("LoadAd", &TarvoAdsPlug::LoadAd);
  c.Handler("PlayRewardedAd", &TarvoAdsPlug::PlayRewardedAd);
}
DINO_COMPONENT(TarvoAdsPlug)

TarvoAdsPlug::TarvoAdsPlug() {
  if (const rt::VideoAdService* ads = rt::VideoAdService::Find()) {
    gameId = ads->ids().gameId;
    rewardedad = ads->ids().rewardedPlacement;
  }
}

std::string TarvoAdsPlug::VideoPlacement() {
  const rt::VideoAdService* ads = rt::VideoAdService::Find();
  return ads ? ads->ids().videoPlacement : std::string();
}

void TarvoAdsPlug::Start() { rt::TarvoAds::Initialize(gameId, testMode, this); }

void TarvoAdsPlug::PlayAd() { rt::TarvoAds::Show(VideoPlacement()); }

void TarvoAdsPlug::LoadAd() {
  rt::Log::Info("Loading Ad: " + rewardedad);
  rt::TarvoAds::Load(rewardedad);
}

void TarvoAdsPlug::PlayRewardedAd() { rt::TarvoAds::Show(rewardedad, this); }

void TarvoAdsPlug::OnInitializationComplete() {
  rt::Log::Info("Tarvo Ads initialization complete.");
  // The first rewarded video is ready before the video button is first pressed.
  rt::TarvoAds::Load(rewardedad, this);
}

void TarvoAdsPlug::OnInitializationFailed(rt::TarvoAdsInitializationError error, const std::string& message) {
  rt::Log::Info(std::string("Tarvo Ads Initialization Failed: ") + rt::ErrorName(error) + " - " + message);
}

void TarvoAdsPlug::OnTarvoAdsAdLoaded(const std::string& placement) { rt::Log::Info("Ad Loaded: " + placement); }

void TarvoAdsPlug::OnTarvoAdsFailedToLoad(const std::string& placement, rt::TarvoAdsLoadError error,
                                          const std::string& message) {
  rt::Log::Info("Error loading Ad Unit " + placement + ": " + rt::ErrorName(error) + " - " + message);
}

void TarvoAdsPlug::OnTarvoAdsShowFailure(const std::string& placement, rt::TarvoAdsShowError error,
                                         const std::string& message) {
  rt::Log::Info("Error showing Ad Unit " + placement + ": " + rt::ErrorName(error) + " - " + message);
}

void TarvoAdsPlug::OnTarvoAdsShowStart(const std::string& placement) {
  if (placement == rewardedad) rewardPending_ = true;
}

void TarvoAdsPlug::OnTarvoAdsShowClick(const std::string&) {}

void TarvoAdsPlug::OnTarvoAdsShowComplete(const std::string& placement, rt::TarvoAdsShowCompletionState state) {
  if (placement != rewardedad) return;
  // The video has ended, however it did: a later report of its end credits nothing.
  const bool owed = rewardPending_;
  rewardPending_ = false;
  // Only a video watched to its end counts: skipped, or ended the network cannot tell how, it does not.
  if (state != rt::TarvoAdsShowCompletionState::Completed) return;
  rt::Log::Info("Tarvo Ads Rewarded Ad Completed");
  if (owed) Credit();
  rt::TarvoAds::Load(rewardedad, this);  // so that the next rewarded video is ready
}

void TarvoAdsPlug::Credit() {
  rt::Prefs::SetInt(keys::kEarnings, progress::SaturatingAdd(rt::Prefs::GetInt(keys::kEarnings), kVideoReward));
  if (cashEffect) cashEffect->SetActive(true);
}

void TarvoAdsPlug::OnTarvoAdsReady(const std::string&) { rt::Log::Info("ADS ARE READY!"); }

void TarvoAdsPlug::OnTarvoAdsDidError(const std::string& message) { rt::Log::Info("ERROR:" + message); }

void TarvoAdsPlug::OnTarvoAdsDidStart(const std::string&) { rt::Log::Info("VIDEO STARTED"); }

void TarvoAdsPlug::OnTarvoAdsDidFinish(const std::string& placement, ShowResult result) {
  if (placement != rewardedad || result != ShowResult::Finished) return;
  rt::Log::Info("PLAYER SHOULD BE REWARDED!");
  // Credits 100 once: the balance (1 when none is stored) plus 100, stopping at the int's limit.
  rt::Prefs::SetInt(keys::kEarnings, progress::SaturatingAdd(rt::Prefs::GetInt(keys::kEarnings, 1), kVideoReward));
  if (cashEffect) cashEffect->SetActive(true);
}
