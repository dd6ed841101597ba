// The ad service of every game engine: owns the ad network (the simulated one unless another
// is plugged in), makes the ad objects, and delivers the network's events to them on the main
// thread at the start of each frame.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/adsdk/ad_config.h"
#include "platform/adsdk/ad_objects.h"
#include "platform/core/runtime.h"
#include "platform/core/service.h"

namespace rt {

class Engine;

class SimulatedAdNetwork;

class AdService : public Service {
 public:
  // Reads the network settings from <assets>/config/ads.json when the engine has an assets
  // folder; a missing file keeps the defaults, a bad one is logged and keeps them too.
  explicit AdService(Engine& engine);
  ~AdService() override;

  // The current engine's ad service, or null when it has none.
  static AdService* Find();

  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId);

  // Plugs in another network (a platform adapter). Ad objects made before keep their old
  // network and hear nothing more.
  void SetSdk(std::shared_ptr<AdSdk> sdk);
  AdSdk& sdk() { return *sdk_; }
  // The simulated network when it is the one in use, else null.
  SimulatedAdNetwork* simulated() { return simulated_; }

  // The ads configuration file as read at install (empty when there was none).
  const AdConfigFile& config() const { return config_; }

  // Delivers events now (the frame start does this; tests may too).
  void DeliverEvents();
  void OnFrameStart() override;

 private:
  struct Queue;
  template <class T>
  std::shared_ptr<T> Track(std::shared_ptr<T> ad);

  Engine& engine_;
  std::shared_ptr<AdSdk> sdk_;
  SimulatedAdNetwork* simulated_ = nullptr;
  std::shared_ptr<Queue> queue_;
  std::unordered_map<AdHandle, std::weak_ptr<AdObject>> objects_;
  AdConfigFile config_;
};

}  // namespace rt
