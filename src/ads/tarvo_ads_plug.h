// TarvoAdsPlug: the game's driver of the video ad network. It initialises the network when its
// scene starts, loads the rewarded video once the network is ready and again after each one
// watched to its end, credits 100 cash for each rewarded video watched to its end, shows a
// plain or a rewarded video when asked, and writes the network's progress and errors to the
// log. A failure is logged and nothing else happens: nothing is asked again.
#pragma once
#include <string>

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
  rt::Object* cashEffect = nullptr;  // shown when a watched video credits cash

  // What a rewarded video watched to its end credits to "Earnings".
  static constexpr int kVideoReward = 100;

  // The identifiers default to the ads configuration's, when the engine has one.
  TarvoAdsPlug();
  static void Reflect(rt::ClassBuilder<TarvoAdsPlug>& c);

  void Start() override;  // initialises the network, this component listening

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

 private:
  // Adds kVideoReward to "Earnings" (stopping at the int's limit) and shows cashEffect.
  void Credit();
  // A rewarded video of this driver's show has started and not yet been credited: a second
  // completion of the same video credits nothing.
  bool rewardPending_ = false;
};
