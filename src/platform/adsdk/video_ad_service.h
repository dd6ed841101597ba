// The video ad service of every game engine: owns the video ad network (the simulated one
// unless another is plugged in), keeps the listener of each call, and hands the network's
// events to those listeners on the main thread at the start of each frame. TarvoAds is the
// SDK as the game calls it.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/adsdk/ad_config.h"
#include "platform/adsdk/video_ad_sdk.h"
#include "platform/core/runtime.h"
#include "platform/core/service.h"

namespace rt {

class Engine;

class SimulatedVideoNetwork;

// The video ad SDK's calls. A listener hears the outcome of its own call only, at the start
// of a later frame; a call without a listener is made all the same and reports to nobody.
class TarvoAds {
 public:
  static void Initialize(const std::string& gameId, bool testMode, TarvoAdsInitializationListener* listener);
  static void Load(const std::string& placement, TarvoAdsLoadListener* listener = nullptr);
  static void Show(const std::string& placement, TarvoAdsShowListener* listener = nullptr);
  static bool isInitialized();
};

class VideoAdService : public Service {
 public:
  // Takes the network settings and the game's video identifiers from the ads configuration
  // file that the ad service read (docs/ads.md).
  explicit VideoAdService(Engine& engine);
  ~VideoAdService() override;

  // The current engine's video ad service, or null when it has none.
  static VideoAdService* Find();

  void Initialize(const std::string& gameId, bool testMode, TarvoAdsInitializationListener* listener);
  void Load(const std::string& placement, TarvoAdsLoadListener* listener);
  void Show(const std::string& placement, TarvoAdsShowListener* listener);
  bool IsInitialized() const { return sdk_->IsInitialized(); }

  // The game's identifiers from the configuration file (empty fields when it gave none).
  const VideoAdIds& ids() const { return ids_; }

  // Plugs in another network (a platform adapter). Calls made before hear nothing more.
  void SetSdk(std::shared_ptr<VideoAdSdk> sdk);
  VideoAdSdk& sdk() { return *sdk_; }
  // The simulated network when it is the one in use, else null.
  SimulatedVideoNetwork* simulated() { return simulated_; }

  // Listeners still waiting to hear of a call of theirs.
  int pendingListeners() const { return static_cast<int>(calls_.size()); }

  // Delivers events now (the frame start does this; tests may too).
  void DeliverEvents();
  void OnFrameStart() override;

 private:
  struct Queue;
  // One call with a listener: which listener, and a token that expires with it.
  struct Call {
    TarvoAdsInitializationListener* init = nullptr;
    TarvoAdsLoadListener* load = nullptr;
    TarvoAdsShowListener* show = nullptr;
    std::weak_ptr<const void> life;
  };
  VideoRequest NewRequest(Call call);
  void Deliver(const VideoAdEvent& event);

  Engine& engine_;
  std::shared_ptr<VideoAdSdk> sdk_;
  SimulatedVideoNetwork* simulated_ = nullptr;
  std::shared_ptr<Queue> queue_;
  std::unordered_map<VideoRequest, Call> calls_;
  VideoRequest nextRequest_ = 1;
  VideoAdIds ids_;
};

}  // namespace rt
