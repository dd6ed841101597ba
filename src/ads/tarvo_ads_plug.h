// TarvoAdsPlug: the game's driver of the video ad network. It initialises the network when its
// scene starts, shows a plain or a rewarded video when asked, loads the next rewarded video
// after one was watched to its end, asks again for a failed initialisation or load of its own
// after a growing delay, and writes the network's progress and errors to the log.
#pragma once
#include <string>

#include "ads/ad_retry.h"
#include "platform/adsdk/video_ad_sdk.h"
#include "platform/core/runtime.h"

class TarvoAdsPlug : public rt::Behaviour,
                     public rt::TarvoAdsInitializationListener,
                     public rt::TarvoAdsLoadListener,
                     public rt::TarvoAdsShowListener {
 public:
  // How a video ended, as the network's older result callback reports it.
  enum class ShowResult { Failed, Skipped, Finished };

  std::string gameId;      // the game's identifier with the video network (ads configuration)
  std::string rewardedad;  // the rewarded placement (ads configuration)
  bool testMode = false;
  rt::Object* cashEffect = nullptr;  // shown when a finished video credits cash

  // The identifiers default to the ads configuration's, when the engine has one.
  TarvoAdsPlug();
  static void Reflect(rt::ClassBuilder<TarvoAdsPlug>& c);

  void Start() override;   // initialises the network, this component listening
  void Update() override;  // asks again for a failed initialisation or rewarded load once due

  void PlayAd();          // shows the plain video, nobody listening
  void LoadAd();          // loads the rewarded placement, nobody listening
  void PlayRewardedAd();  // shows the rewarded video, this component listening

  void OnInitializationComplete() override;
  void OnInitializationFailed(rt::TarvoAdsInitializationError error, const std::string& message) override;
  void OnTarvoAdsAdLoaded(const std::string& placement) override;
  void OnTarvoAdsFailedToLoad(const std::string& placement, rt::TarvoAdsLoadError error,
                              const std::string& message) override;
  void OnTarvoAdsShowFailure(const std::string& placement, rt::TarvoAdsShowError error,
                             const std::string& message) override;
  void OnTarvoAdsShowStart(const std::string& placement) override;
  void OnTarvoAdsShowClick(const std::string& placement) override;
  void OnTarvoAdsShowComplete(const std::string& placement, rt::TarvoAdsShowCompletionState state) override;

  // The network's older callbacks, which the network in use never calls.
  void OnTarvoAdsReady(const std::string& placement);
  void OnTarvoAdsDidError(const std::string& message);
  void OnTarvoAdsDidStart(const std::string& placement);
  void OnTarvoAdsDidFinish(const std::string& placement, ShowResult result);

  // The plain video's placement (ads configuration).
  static std::string VideoPlacement();

  // When the next initialisation or rewarded load of the driver is due (unscaled seconds), or
  // a negative number when none is waiting.
  double initRetryAt() const { return initRetry_.due; }
  double loadRetryAt() const { return loadRetry_.due; }

 private:
  // Only failures that may pass are asked again: a network error or timeout, an internal
  // error, no fill. A bad identifier or placement would fail the same way each time.
  AdRetry initRetry_, loadRetry_;
};
