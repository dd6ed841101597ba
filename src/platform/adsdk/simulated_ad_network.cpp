// The simulated ad network: request outcomes drawn from a seeded stream, loads that complete
// after a delay on the unscaled clock, and full-screen ads that open, play and close.
#include "platform/adsdk/simulated_ad_network.h"

#include <algorithm>

namespace rt {
namespace {
// Runs ads on a clock that the caller supplies. Load decides an outcome at once and stores it with
// a due time; Update advances the clock and turns due loads into loaded or failed ads, and Show
// opens a loaded full-screen ad. Such an ad ends through EndShow, either from Update when a
// rewarded one has played out or from the finish, skip and close calls. Results go to the sink
// through Emit, and all queries read the same ad list, which stays in creation order.
constexpr double kClockSlack = 1e-6;  // as the engine's clock comparisons
constexpr const char* kDomain = "simulated-ad-network";

AdError MakeError(AdErrorCode code, const std::string& detail = {}) {
  AdError e;
  e.code = code;
  e.domain = kDomain;
  switch (code) {
    case AdErrorCode::InternalError: e.message = "Internal error: the ad server could not complete the request."; break;
    case AdErrorCode::InvalidRequest: e.message = "Invalid request."; break;
    case AdErrorCode::NetworkError: e.message = "Network error: the ad server could not be reached."; break;
    case AdErrorCode::NoFill: e.message = "No fill: no ad is available for this request."; break;
  }
  if (!detail.empty()) e.message += " " + detail;
  return e;
}
}  // namespace

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Rect: return "rect";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return "?";
}

// Tries the kinds as numbers from 0 up, so their values must stay contiguous and below
// kAdKindCount. An unknown name leaves out untouched.
bool AdKindFromName(std::string_view name, AdKind* out) {
  for (int k = 0; k < kAdKindCount; ++k)
    if (name == AdKindName(static_cast<AdKind>(k))) {
      *out = static_cast<AdKind>(k);
      return true;
    }
  return false;
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedNetworkSettings settings) : settings_(std::move(settings)) {
  // The settings pass through their own setters so that configured values are clamped too: a fill
  // rate of 1.7 becomes 1, a negative delay becomes 0.
  SetFillRate(settings_.fillRate);
  SetLoadDelay(settings_.loadDelay);
  SetRewardedLength(settings_.rewardedLength);
  SetCloseAfter(settings_.closeAfter);
  Seed(settings_.seed);
}

void SimulatedAdNetwork::Seed(std::uint64_t seed) {
  settings_.seed = seed;
  rng_ = seed;
}
void SimulatedAdNetwork::SetFillRate(double rate) { settings_.fillRate = std::clamp(rate, 0.0, 1.0); }
void SimulatedAdNetwork::SetLoadDelay(double seconds) { settings_.loadDelay = std::max(0.0, seconds); }
void SimulatedAdNetwork::SetRewardedLength(double seconds) { settings_.rewardedLength = std::max(0.0, seconds); }
void SimulatedAdNetwork::SetCloseAfter(double seconds) { settings_.closeAfter = std::max(0.0, seconds); }
void SimulatedAdNetwork::SetOnline(bool online) { settings_.online = online; }
// Failures queue up: two calls for one kind fail its next two well-formed requests, in the order
// given.
void SimulatedAdNetwork::FailNext(AdKind kind, AdErrorCode code) { failNext_.emplace_back(kind, code); }

double SimulatedAdNetwork::NextRandom() {
  // splitmix64: the same stream on every platform, unlike the standard distributions.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits, as many as a double holds exactly, are scaled by 2^-53, which gives a value
  // from 0 up to but not including 1.
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

void SimulatedAdNetwork::Emit(AdEvent event) {
  if (sink_) sink_(event);
}

SimulatedAdNetwork::Ad* SimulatedAdNetwork::Get(AdHandle h) {
  for (Ad& a : ads_)
    if (a.info.handle == h) return &a;
  return nullptr;
}
const SimulatedAdNetwork::Ad* SimulatedAdNetwork::Get(AdHandle h) const {
  for (const Ad& a : ads_)
    if (a.info.handle == h) return &a;
  return nullptr;
}

AdHandle SimulatedAdNetwork::Add(AdKind kind, const std::string& unitId, AdSize size, AdPosition position) {
  Ad ad;
  // Handles come from a counter and are not reused, so a handle kept after Destroy finds nothing
  // instead of another ad.
  ad.info.handle = nextHandle_++;
  ad.info.kind = kind;
  ad.info.unitId = unitId;
  ad.info.size = size;
  ad.info.position = position;
  ads_.push_back(std::move(ad));
  return ads_.back().info.handle;
}

AdHandle SimulatedAdNetwork::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
  // Only exactly 300 x 250 counts as a rectangle; any other size is a banner.
  return Add(size == AdSize::MediumRectangle() ? AdKind::Rect : AdKind::Banner, unitId, size, position);
}
AdHandle SimulatedAdNetwork::CreateInterstitial(const std::string& unitId) {
  return Add(AdKind::Interstitial, unitId, {0, 0}, AdPosition::Center);
}
AdHandle SimulatedAdNetwork::CreateRewarded(const std::string& unitId) {
  return Add(AdKind::Rewarded, unitId, {0, 0}, AdPosition::Center);
}

std::optional<AdError> SimulatedAdNetwork::DecideOutcome(const Ad& ad) {
  // A real network refuses a malformed unit identifier before anything else.
  if (!IsValidAdUnitId(ad.info.unitId))
    return MakeError(AdErrorCode::InvalidRequest, "The ad unit identifier \"" + ad.info.unitId +
                                                      "\" is not of the form ca-app-pub-<16 digits>/<10 digits>.");
  // Takes the oldest forced failure of this kind and leaves those of other kinds queued. It comes
  // before the online check, so it is used up even while offline.
  auto forced =
      std::find_if(failNext_.begin(), failNext_.end(), [&](const auto& f) { return f.first == ad.info.kind; });
  if (forced != failNext_.end()) {
    AdErrorCode code = forced->second;
    failNext_.erase(forced);
    return MakeError(code);
  }
  if (!settings_.online) return MakeError(AdErrorCode::NetworkError);
  // The draw is below 1, so a rate of 1 always fills and a rate of 0 never does. Requests refused
  // earlier draw nothing and leave the random stream where it was.
  if (NextRandom() >= settings_.fillRate) return MakeError(AdErrorCode::NoFill);
  return std::nullopt;
}

void SimulatedAdNetwork::Load(AdHandle h, const AdRequest&) {
  Ad* ad = Get(h);
  if (!ad) return;
  // An open full-screen ad cannot be reloaded; a used one may be (as a fresh request).
  if (ad->info.state == State::Showing) return;
  ++requests_[static_cast<int>(ad->info.kind)];
  ad->info.state = State::Loading;
  // A reloaded banner leaves the screen until its new load succeeds, and then counts as shown
  // again.
  ad->info.visible = false;
  ad->outcome = DecideOutcome(*ad);
  // Even with no delay the outcome waits for the next Update. Loading again before then replaces
  // both outcome and due time, so only one event follows.
  ad->due = now_ + settings_.loadDelay;
}

bool SimulatedAdNetwork::IsLoaded(AdHandle h) const {
  const Ad* ad = Get(h);
  return ad && ad->info.state == State::Loaded;
}

void SimulatedAdNetwork::SetVisible(Ad& ad) {
  bool visible = ad.info.state == State::Loaded && !ad.info.hidden;
  // Counts only the change from unseen to visible: showing a visible banner again adds nothing,
  // while hiding and then showing it adds one.
  if (visible && !ad.info.visible) ++shown_[static_cast<int>(ad.info.kind)];
  ad.info.visible = visible;
}

void SimulatedAdNetwork::Show(AdHandle h) {
  Ad* ad = Get(h);
  if (!ad) return;
  if (ad->info.kind == AdKind::Banner || ad->info.kind == AdKind::Rect) {
    // Cleared even before the load is done, so the banner appears as soon as it loads.
    ad->info.hidden = false;
    SetVisible(*ad);
    return;
  }
  // One full-screen ad at a time, and only a loaded one opens.
  if (ad->info.state != State::Loaded || ShowingKind()) return;
  ad->info.state = State::Showing;
  ++shown_[static_cast<int>(ad->info.kind)];
  ad->opened = now_;
  // The end is fixed at opening; a later SetRewardedLength affects only ads opened afterwards.
  if (ad->info.kind == AdKind::Rewarded) ad->playEnd = now_ + settings_.rewardedLength;
  Emit({h, AdEventType::Opening, {}, {}});
}

void SimulatedAdNetwork::Hide(AdHandle h) {
  Ad* ad = Get(h);
  if (!ad || (ad->info.kind != AdKind::Banner && ad->info.kind != AdKind::Rect)) return;
  ad->info.hidden = true;
  ad->info.visible = false;
}

// Drops a pending outcome with the ad. An open ad goes without a Closed event, and another may
// then open.
void SimulatedAdNetwork::Destroy(AdHandle h) {
  std::erase_if(ads_, [h](const Ad& a) { return a.info.handle == h; });
}

void SimulatedAdNetwork::EndShow(Ad& ad, bool rewarded) {
  // The handle is copied and the state set before any event, so a sink sees the ad as no longer
  // showing. The reward goes out before Closed.
  AdHandle h = ad.info.handle;
  ad.info.state = State::Done;
  if (rewarded) Emit({h, AdEventType::EarnedReward, {}, settings_.reward});
  Emit({h, AdEventType::Closed, {}, {}});
}

void SimulatedAdNetwork::Update(double now) {
  // The clock never runs backwards; an earlier time leaves it as it is.
  now_ = std::max(now_, now);
  // Outcomes in the order they fall due; among equals, in the order the ads were made.
  for (;;) {
    Ad* next = nullptr;
    // The strict comparison keeps the earlier-made ad on a tie. With A due at 3.0 and B and C at
    // 2.5, an update to 3.0 reports B, C, A.
    for (Ad& a : ads_)
      if (a.info.state == State::Loading && a.due <= now_ + kClockSlack && (!next || a.due < next->due)) next = &a;
    if (!next) break;
    if (next->outcome) {
      next->info.state = State::Failed;
      Emit({next->info.handle, AdEventType::FailedToLoad, *next->outcome, {}});
    } else {
      next->info.state = State::Loaded;
      // Visibility is settled before the event, so a sink that asks on Loaded gets the new state.
      if (next->info.kind == AdKind::Banner || next->info.kind == AdKind::Rect) SetVisible(*next);
      Emit({next->info.handle, AdEventType::Loaded, {}, {}});
    }
  }
  for (Ad& a : ads_)
    if (a.info.state == State::Showing && a.info.kind == AdKind::Rewarded && a.playEnd <= now_ + kClockSlack)
      EndShow(a, true);
}

bool SimulatedAdNetwork::FinishRewarded() {
  for (Ad& a : ads_)
    if (a.info.state == State::Showing && a.info.kind == AdKind::Rewarded) {
      EndShow(a, true);
      return true;
    }
  return false;
}

bool SimulatedAdNetwork::SkipRewarded() {
  for (Ad& a : ads_)
    if (a.info.state == State::Showing && a.info.kind == AdKind::Rewarded) {
      EndShow(a, false);
      return true;
    }
  return false;
}

// Ends either full-screen kind without a reward and does not check CloseIn; AdDisplay tests the
// wait before it calls.
bool SimulatedAdNetwork::CloseFullScreen() {
  for (Ad& a : ads_)
    if (a.info.state == State::Showing) {
      EndShow(a, false);
      return true;
    }
  return false;
}

std::vector<SimulatedAdNetwork::AdInfo> SimulatedAdNetwork::Ads() const {
  std::vector<AdInfo> out;
  for (const Ad& a : ads_) out.push_back(a.info);
  return out;
}

const SimulatedAdNetwork::AdInfo* SimulatedAdNetwork::FindAd(AdHandle h) const {
  const Ad* a = Get(h);
  return a ? &a->info : nullptr;
}

bool SimulatedAdNetwork::BannerVisible() const { return VisibleCount(AdKind::Banner) > 0; }

int SimulatedAdNetwork::VisibleCount(AdKind kind) const {
  int n = 0;
  for (const Ad& a : ads_) n += a.info.kind == kind && a.info.visible;
  return n;
}

std::optional<AdPosition> SimulatedAdNetwork::RectPosition() const {
  // Searches from the newest ad back, so the last made of several visible rectangles wins.
  for (auto it = ads_.rbegin(); it != ads_.rend(); ++it)
    if (it->info.kind == AdKind::Rect && it->info.visible) return it->info.position;
  return std::nullopt;
}

std::optional<AdKind> SimulatedAdNetwork::ShowingKind() const {
  for (const Ad& a : ads_)
    if (a.info.state == State::Showing) return a.info.kind;
  return std::nullopt;
}

double SimulatedAdNetwork::RewardedRemaining() const {
  for (const Ad& a : ads_)
    if (a.info.state == State::Showing && a.info.kind == AdKind::Rewarded) return std::max(0.0, a.playEnd - now_);
  return 0;
}

double SimulatedAdNetwork::RewardedLength() const {
  // Uses the times stored at opening, so progress stays consistent if the length setting changes
  // during play.
  for (const Ad& a : ads_)
    if (a.info.state == State::Showing && a.info.kind == AdKind::Rewarded) return a.playEnd - a.opened;
  return 0;
}

double SimulatedAdNetwork::CloseIn() const {
  for (const Ad& a : ads_)
    if (a.info.state == State::Showing) {
      // Opened at 20 with a wait of 5, an ad has 3 seconds left at 22. The setting is read live,
      // so changing it moves the wait of an open ad; a remainder within the slack counts as 0.
      const double left = a.opened + settings_.closeAfter - now_;
      return left > kClockSlack ? left : 0.0;
    }
  return 0;
}

bool SimulatedAdNetwork::HasLoaded(AdKind kind) const {
  for (const Ad& a : ads_)
    if (a.info.kind == kind && a.info.state == State::Loaded) return true;
  return false;
}

}  // namespace rt
