// The ad service: the network, the ad objects it made, and the frame-start hand-over of events.
#include "platform/adsdk/ad_service.h"

#include <mutex>
#include <vector>

#include "platform/adsdk/simulated_ad_network.h"
#include "platform/assets/asset_reader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rt {

// Events posted by the network, possibly from its own threads, waiting for the next frame.
// Shared with the network's sink so a late post after the service is gone is harmless.
struct AdService::Queue {
  std::mutex mutex;
  std::vector<AdEvent> events;
};

DINO_SERVICE(AdService)

AdService::AdService(Engine& engine) : engine_(engine), queue_(std::make_shared<Queue>()) {
  SimulatedNetworkSettings settings;
  if (const AssetReader assets(engine.assetsDir()); !assets.empty()) {
    const std::string file = assets.PathOf("config/ads.json");
    std::string error;
    if (!assets.Exists("config/ads.json")) {
      Log::Warning("no ads configuration at " + file + "; the ad network runs on its defaults");
    } else if (AdConfigFile read; ReadAdConfigFile(file, &read, &error)) {
      config_ = std::move(read);
      settings = config_.network;
    } else {
      Log::Error(error);
    }
  }
  SetSdk(std::make_shared<SimulatedAdNetwork>(settings));
}

AdService::~AdService() {
  if (sdk_) sdk_->SetEventSink(nullptr);
}

AdService* AdService::Find() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetService<AdService>() : nullptr;
}

void AdService::SetSdk(std::shared_ptr<AdSdk> sdk) {
  if (sdk_) sdk_->SetEventSink(nullptr);
  // Handles are per network: the old network's objects must not receive the new one's events.
  objects_.clear();
  {
    std::lock_guard lock(queue_->mutex);
    queue_->events.clear();
  }
  sdk_ = std::move(sdk);
  simulated_ = dynamic_cast<SimulatedAdNetwork*>(sdk_.get());
  sdk_->SetEventSink([q = queue_](const AdEvent& e) {
    std::lock_guard lock(q->mutex);
    q->events.push_back(e);
  });
}

template <class T>
std::shared_ptr<T> AdService::Track(std::shared_ptr<T> ad) {
  // Forget objects that were released since, so the table stays as small as the live ads.
  std::erase_if(objects_, [](const auto& entry) { return entry.second.expired(); });
  objects_[ad->handle()] = ad;
  return ad;
}

std::shared_ptr<BannerView> AdService::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
  AdHandle h = sdk_->CreateBanner(unitId, size, position);
  return Track(std::shared_ptr<BannerView>(new BannerView(sdk_, h, unitId, size, position)));
}

std::shared_ptr<InterstitialAd> AdService::CreateInterstitial(const std::string& unitId) {
  AdHandle h = sdk_->CreateInterstitial(unitId);
  return Track(std::shared_ptr<InterstitialAd>(new InterstitialAd(sdk_, h, unitId)));
}

std::shared_ptr<RewardedAd> AdService::CreateRewarded(const std::string& unitId) {
  AdHandle h = sdk_->CreateRewarded(unitId);
  return Track(std::shared_ptr<RewardedAd>(new RewardedAd(sdk_, h, unitId)));
}

void AdService::DeliverEvents() {
  std::vector<AdEvent> events;
  {
    std::lock_guard lock(queue_->mutex);
    events.swap(queue_->events);
  }
  for (const AdEvent& e : events) {
    auto it = objects_.find(e.handle);
    if (it == objects_.end()) continue;
    // Held for the call: a handler may replace (and so release) the very ad it hears from.
    std::shared_ptr<AdObject> ad = it->second.lock();
    if (!ad || ad->destroyed()) continue;
    ad->Deliver(e);
  }
}

void AdService::OnFrameStart() {
  sdk_->Update(engine_.unscaledTime());
  DeliverEvents();
}

}  // namespace rt
