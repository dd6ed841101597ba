// The video ad service: the network, the listener of each call, and the frame-start hand-over
// of the network's events to them.
#include "platform/adsdk/video_ad_service.h"

#include <mutex>
#include <vector>

#include "platform/adsdk/ad_service.h"
#include "platform/adsdk/simulated_video_network.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/missing_service.h"

namespace rt {

// Events posted by the network, possibly from its own threads, waiting for the next frame.
// Shared with the network's sink so a late post after the service is gone is harmless.
struct VideoAdService::Queue {
  std::mutex mutex;
  std::vector<VideoAdEvent> events;
};

// After the ad service (25), whose reading of the ads configuration file it shares.
DINO_SERVICE(VideoAdService)

VideoAdService::VideoAdService(Engine& engine) : engine_(engine), queue_(std::make_shared<Queue>()) {
  SimulatedVideoSettings settings;
  if (auto* ads = engine.GetService<AdService>()) {
    ids_ = ads->config().video;
    settings = ads->config().videoNetwork;
  }
  SetSdk(std::make_shared<SimulatedVideoNetwork>(settings, ids_));
}

VideoAdService::~VideoAdService() {
  if (sdk_) sdk_->SetEventSink(nullptr);
}

VideoAdService* VideoAdService::Find() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetService<VideoAdService>() : nullptr;
}

void VideoAdService::SetSdk(std::shared_ptr<VideoAdSdk> sdk) {
  if (sdk_) sdk_->SetEventSink(nullptr);
  // Requests are per network: the old network's calls must not hear the new one's events.
  calls_.clear();
  {
    std::lock_guard lock(queue_->mutex);
    queue_->events.clear();
  }
  sdk_ = std::move(sdk);
  simulated_ = dynamic_cast<SimulatedVideoNetwork*>(sdk_.get());
  sdk_->SetEventSink([q = queue_](const VideoAdEvent& e) {
    std::lock_guard lock(q->mutex);
    q->events.push_back(e);
  });
}

VideoRequest VideoAdService::NewRequest(Call call) {
  VideoRequest r = nextRequest_++;
  if (call.init || call.load || call.show) calls_.emplace(r, std::move(call));
  return r;
}

void VideoAdService::Initialize(const std::string& gameId, bool testMode, TarvoAdsInitializationListener* listener) {
  Call c;
  c.init = listener;
  if (listener) c.life = listener->lifetime();
  sdk_->Initialize(NewRequest(std::move(c)), gameId, testMode);
}

void VideoAdService::Load(const std::string& placement, TarvoAdsLoadListener* listener) {
  Call c;
  c.load = listener;
  if (listener) c.life = listener->lifetime();
  sdk_->Load(NewRequest(std::move(c)), placement);
}

void VideoAdService::Show(const std::string& placement, TarvoAdsShowListener* listener) {
  Call c;
  c.show = listener;
  if (listener) c.life = listener->lifetime();
  sdk_->Show(NewRequest(std::move(c)), placement);
}

void VideoAdService::Deliver(const VideoAdEvent& e) {
  auto it = calls_.find(e.request);
  if (it == calls_.end()) return;
  Call call = it->second;
  // A show goes on after its start and clicks; every other event ends its call.
  if (e.type != VideoAdEventType::ShowStart && e.type != VideoAdEventType::ShowClick) calls_.erase(it);
  // Held for the call, so the check cannot go stale while the listener runs.
  std::shared_ptr<const void> alive = call.life.lock();
  if (!alive) {
    calls_.erase(e.request);  // its listener is gone: nothing more of this call is heard
    return;
  }
  switch (e.type) {
    case VideoAdEventType::InitComplete:
      if (call.init) call.init->OnInitializationComplete();
      break;
    case VideoAdEventType::InitFailed:
      if (call.init) call.init->OnInitializationFailed(e.initError, e.message);
      break;
    case VideoAdEventType::Loaded:
      if (call.load) call.load->OnTarvoAdsAdLoaded(e.placement);
      break;
    case VideoAdEventType::LoadFailed:
      if (call.load) call.load->OnTarvoAdsFailedToLoad(e.placement, e.loadError, e.message);
      break;
    case VideoAdEventType::ShowFailed:
      if (call.show) call.show->OnTarvoAdsShowFailure(e.placement, e.showError, e.message);
      break;
    case VideoAdEventType::ShowStart:
      if (call.show) call.show->OnTarvoAdsShowStart(e.placement);
      break;
    case VideoAdEventType::ShowClick:
      if (call.show) call.show->OnTarvoAdsShowClick(e.placement);
      break;
    case VideoAdEventType::ShowComplete:
      if (call.show) call.show->OnTarvoAdsShowComplete(e.placement, e.completion);
      break;
  }
}

void VideoAdService::DeliverEvents() {
  std::vector<VideoAdEvent> events;
  {
    std::lock_guard lock(queue_->mutex);
    events.swap(queue_->events);
  }
  for (const VideoAdEvent& e : events) Deliver(e);
}

void VideoAdService::OnFrameStart() {
  sdk_->Update(engine_.unscaledTime());
  DeliverEvents();
}

// ---------------------------------------------------------------- the SDK's calls

namespace {
// Without the service every call is a no-op, said once per engine (docs/runtime.md).
VideoAdService* ServiceFor(const char* /*call*/) {
  VideoAdService* s = VideoAdService::Find();
  if (!s) ReportMissingService(Engine::CurrentOrNull(), "VideoAdService", "video ads are not asked for");
  return s;
}
}  // namespace

void TarvoAds::Initialize(const std::string& gameId, bool testMode, TarvoAdsInitializationListener* listener) {
  if (VideoAdService* s = ServiceFor("Initialize")) s->Initialize(gameId, testMode, listener);
}
void TarvoAds::Load(const std::string& placement, TarvoAdsLoadListener* listener) {
  if (VideoAdService* s = ServiceFor("Load")) s->Load(placement, listener);
}
void TarvoAds::Show(const std::string& placement, TarvoAdsShowListener* listener) {
  if (VideoAdService* s = ServiceFor("Show")) s->Show(placement, listener);
}
bool TarvoAds::isInitialized() {
  VideoAdService* s = VideoAdService::Find();
  return s && s->IsInitialized();
}

}  // namespace rt
