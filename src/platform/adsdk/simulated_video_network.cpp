// The simulated video network: initialisation and load outcomes decided when asked and reported
// after a delay on the unscaled clock, and one video at a time that plays, is skipped or ends.
#include "platform/adsdk/simulated_video_network.h"

#include <algorithm>

namespace rt {
namespace {
// Answers initialisation, load and show requests with events, as a video ad network would, and
// plays one video at a time. Initialize and Load settle the outcome when called and store it with
// a due time; Update moves the clock and reports what has fallen due. Show answers within the
// call, so the working order is Initialize, Update, Load, Update, Show. The loaded flag in
// placements_ links the two halves: Update sets it, Show uses it up. A started video ends through
// EndVideo, either from Update or from one of the player's calls.
constexpr double kClockSlack = 1e-6;  // as the engine's clock comparisons

const char* InitMessage(TarvoAdsInitializationError e) {
  switch (e) {
    case TarvoAdsInitializationError::InternalError: return "The ad server could not complete the initialisation.";
    case TarvoAdsInitializationError::InvalidArgument: return "The initialisation was given an invalid argument.";
    case TarvoAdsInitializationError::NetworkError: return "The ad server could not be reached.";
  }
  // Reached only by a value outside the enumeration; without a default case, compilers can warn
  // when a new enumerator has no message.
  return "";
}

const char* LoadMessage(TarvoAdsLoadError e) {
  switch (e) {
    case TarvoAdsLoadError::NotInitialized: return "The SDK is not initialised.";
    case TarvoAdsLoadError::InternalError: return "The ad server could not complete the load.";
    case TarvoAdsLoadError::InvalidArgument: return "The load was given an invalid argument.";
    case TarvoAdsLoadError::NoFill: return "No video is available for this placement.";
    case TarvoAdsLoadError::Timeout: return "The ad server did not answer in time.";
  }
  return "";
}

const char* ShowMessage(TarvoAdsShowError e) {
  switch (e) {
    case TarvoAdsShowError::NotInitialized: return "The SDK is not initialised.";
    case TarvoAdsShowError::NotReady: return "The placement has no loaded video.";
    case TarvoAdsShowError::VideoPlayerError: return "The video player could not play the video.";
    case TarvoAdsShowError::InvalidArgument: return "The show was given an invalid argument.";
    case TarvoAdsShowError::NoConnection: return "The device is offline.";
    case TarvoAdsShowError::AlreadyShowing: return "Another video is playing.";
    case TarvoAdsShowError::InternalError: return "The video could not be shown.";
  }
  return "";
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Fields not set here keep their defaults, so initError, loadError, showError and completion mean
// something only for the matching type.
VideoAdEvent Event(VideoRequest request, VideoAdEventType type, const std::string& placement = {}) {
  VideoAdEvent e;
  e.request = request;
  e.type = type;
  e.placement = placement;
  return e;
}
VideoAdEvent InitFailed(VideoRequest request, TarvoAdsInitializationError error, const std::string& message) {
  VideoAdEvent e = Event(request, VideoAdEventType::InitFailed);
  e.initError = error;
  e.message = message;
  return e;
}
VideoAdEvent LoadFailed(VideoRequest request, const std::string& placement, TarvoAdsLoadError error,
                        const std::string& message) {
  VideoAdEvent e = Event(request, VideoAdEventType::LoadFailed, placement);
  e.loadError = error;
  e.message = message;
  return e;
}
VideoAdEvent ShowFailed(VideoRequest request, const std::string& placement, TarvoAdsShowError error,
                        const std::string& message) {
  VideoAdEvent e = Event(request, VideoAdEventType::ShowFailed, placement);
  e.showError = error;
  e.message = message;
  return e;
}
VideoAdEvent ShowComplete(VideoRequest request, const std::string& placement, TarvoAdsShowCompletionState state) {
  VideoAdEvent e = Event(request, VideoAdEventType::ShowComplete, placement);
  e.completion = state;
  return e;
}
}  // namespace

// The settings are stored raw, then passed through the setters so that they meet the same limits
// as later changes: a fill rate of 1.5 becomes 1.0, a delay of -2 becomes 0.
SimulatedVideoNetwork::SimulatedVideoNetwork(SimulatedVideoSettings settings, VideoAdIds account)
    : settings_(settings), account_(std::move(account)) {
  SetFillRate(settings_.fillRate);
  SetDelay(settings_.delay);
  SetVideoLength(settings_.videoLength);
  SetSkipAfter(settings_.skipAfter);
  Seed(settings_.seed);
}

// Restarts the random stream. Loads already queued keep the outcome drawn for them.
void SimulatedVideoNetwork::Seed(std::uint64_t seed) {
  settings_.seed = seed;
  rng_ = seed;
}
void SimulatedVideoNetwork::SetFillRate(double rate) { settings_.fillRate = std::clamp(rate, 0.0, 1.0); }
// Affects later requests only: a queued one keeps the due time computed when it was made.
void SimulatedVideoNetwork::SetDelay(double seconds) { settings_.delay = std::max(0.0, seconds); }
// A video already playing keeps its end time; the new length counts from the next show.
void SimulatedVideoNetwork::SetVideoLength(double seconds) { settings_.videoLength = std::max(0.0, seconds); }
// Unlike the video length, this is read afresh by SkipIn, so it also changes the wait of the video
// now playing.
void SimulatedVideoNetwork::SetSkipAfter(double seconds) { settings_.skipAfter = std::max(0.0, seconds); }
void SimulatedVideoNetwork::SetOnline(bool online) { settings_.online = online; }
void SimulatedVideoNetwork::FailNextInit(TarvoAdsInitializationError e) { failInit_.push_back(e); }
void SimulatedVideoNetwork::FailNextLoad(TarvoAdsLoadError e) { failLoad_.push_back(e); }
void SimulatedVideoNetwork::FailNextShow(TarvoAdsShowError e) { failShow_.push_back(e); }

double SimulatedVideoNetwork::NextRandom() {
  // splitmix64, as the mobile network: the same stream on every platform.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The shift leaves 53 bits, which a double holds exactly, and the factor is 2 to the power -53.
  // The result stays below 1, so a fill rate of 1 refuses no load and a rate of 0 refuses each one
  // that is drawn.
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

// The sink runs inside this call and may call back into the network, so state has to be settled
// before emitting. Without a sink the event is dropped.
void SimulatedVideoNetwork::Emit(VideoAdEvent event) {
  if (sink_) sink_(event);
}

// The format check comes first because one of the two account placements may be empty: an empty
// argument would otherwise match it.
bool SimulatedVideoNetwork::KnownPlacement(const std::string& placement) const {
  if (!IsValidVideoPlacementId(placement)) return false;
  if (account_.rewardedPlacement.empty() && account_.videoPlacement.empty()) return true;
  return placement == account_.rewardedPlacement || placement == account_.videoPlacement;
}

// ---------------------------------------------------------------- initialisation

void SimulatedVideoNetwork::Initialize(VideoRequest request, const std::string& gameId, bool testMode) {
  ++initCalls_;
  if (init_ == Init::Done) {
    Emit(Event(request, VideoAdEventType::InitComplete));
    return;
  }
  // The request joins the list before the pending check, so calls made while one is under way
  // share its answer; their gameId and testMode are ignored.
  initRequests_.push_back(request);
  if (init_ == Init::Pending) return;  // answered with the one under way
  init_ = Init::Pending;
  gameId_ = gameId;
  testMode_ = testMode;
  // With now_ at 10 and a delay of 0.5 the answer falls due at 10.5. Even with no delay it waits
  // for the next Update.
  initDue_ = now_ + settings_.delay;
  // Clears the failure of an earlier attempt, which Update would otherwise report again.
  initFailure_.reset();
  using E = TarvoAdsInitializationError;
  // A malformed identifier is refused before the queue is looked at, so it does not use up a
  // failure set by FailNextInit.
  if (!IsValidVideoGameId(gameId)) {
    initFailure_.emplace(E::InvalidArgument, "The game identifier " + Quoted(gameId) + " is not seven decimal digits.");
  } else if (!failInit_.empty()) {
    initFailure_.emplace(failInit_.front(), InitMessage(failInit_.front()));
    failInit_.erase(failInit_.begin());
  } else if (!settings_.online) {
    initFailure_.emplace(E::NetworkError, InitMessage(E::NetworkError));
  }
}

// ---------------------------------------------------------------- loads

void SimulatedVideoNetwork::Load(VideoRequest request, const std::string& placement) {
  using E = TarvoAdsLoadError;
  auto failNow = [&](E e, const std::string& message) { Emit(LoadFailed(request, placement, e, message)); };
  // Refusals here and for an unknown placement are reported at once, are not counted as loads and
  // leave failLoad_ untouched.
  if (init_ != Init::Done) return failNow(E::NotInitialized, LoadMessage(E::NotInitialized));
  if (!KnownPlacement(placement))
    return failNow(E::InvalidArgument, "The placement " + Quoted(placement) + " is not a placement of this game.");
  ++placements_[placement].loads;
  PendingLoad load{request, placement, now_ + settings_.delay, std::nullopt};
  // A queued failure wins over being offline, and both win over the draw. NextRandom runs only for
  // real ads that get that far, so other loads do not shift the random stream. With a fill rate of
  // 0.25, a draw of 0.2 fills and 0.3 does not.
  if (!failLoad_.empty()) {
    load.failure.emplace(failLoad_.front(), LoadMessage(failLoad_.front()));
    failLoad_.erase(failLoad_.begin());
  } else if (!settings_.online) {
    load.failure.emplace(E::Timeout, LoadMessage(E::Timeout));
  } else if (!testMode_ && NextRandom() >= settings_.fillRate) {
    // Test ads are always available; real ones only as the fill rate allows.
    load.failure.emplace(E::NoFill, LoadMessage(E::NoFill));
  }
  loads_.push_back(std::move(load));
}

// Uses find rather than the index operator, so asking about a placement never adds an entry for
// it.
bool SimulatedVideoNetwork::IsLoaded(const std::string& placement) const {
  auto it = placements_.find(placement);
  return it != placements_.end() && it->second.loaded;
}

int SimulatedVideoNetwork::LoadRequests(const std::string& placement) const {
  auto it = placements_.find(placement);
  return it == placements_.end() ? 0 : it->second.loads;
}

int SimulatedVideoNetwork::Shown(const std::string& placement) const {
  auto it = placements_.find(placement);
  return it == placements_.end() ? 0 : it->second.shown;
}

// ---------------------------------------------------------------- shows

void SimulatedVideoNetwork::Show(VideoRequest request, const std::string& placement) {
  using E = TarvoAdsShowError;
  auto fail = [&](E e, const std::string& message) { Emit(ShowFailed(request, placement, e, message)); };
  if (init_ != Init::Done) return fail(E::NotInitialized, ShowMessage(E::NotInitialized));
  if (!KnownPlacement(placement))
    return fail(E::InvalidArgument, "The placement " + Quoted(placement) + " is not a placement of this game.");
  if (playing_) return fail(E::AlreadyShowing, ShowMessage(E::AlreadyShowing));
  // A queued failure is taken only once the request could otherwise compete for the screen, and
  // before the loaded flag is touched, so the loaded video remains for the next show.
  if (!failShow_.empty()) {
    E e = failShow_.front();
    failShow_.erase(failShow_.begin());
    return fail(e, ShowMessage(e));
  }
  if (!settings_.online) return fail(E::NoConnection, ShowMessage(E::NoConnection));
  // May create the entry of a placement that was never loaded; its loaded flag starts false, which
  // leads to NotReady.
  PlacementState& p = placements_[placement];
  if (!p.loaded) return fail(E::NotReady, ShowMessage(E::NotReady));
  p.loaded = false;  // a show uses the loaded video up
  ++p.shown;
  // Set before ShowStart goes out, so the sink already sees the video as playing. Started at 20
  // with a length of 15, it ends at 35.
  playing_ = Video{request, placement, now_, now_ + settings_.videoLength};
  Emit(Event(request, VideoAdEventType::ShowStart, placement));
}

// Needs a playing video. It is copied and cleared before the event, so a sink that shows the next
// video at once is not refused with AlreadyShowing.
void SimulatedVideoNetwork::EndVideo(TarvoAdsShowCompletionState state) {
  Video v = *playing_;
  playing_.reset();
  Emit(ShowComplete(v.request, v.placement, state));
}

SimulatedVideoNetwork::PlayerAction SimulatedVideoNetwork::Finish() {
  if (!playing_) return PlayerAction::NothingPlaying;
  EndVideo(TarvoAdsShowCompletionState::Completed);
  return PlayerAction::Done;
}

SimulatedVideoNetwork::PlayerAction SimulatedVideoNetwork::Skip() {
  if (!playing_) return PlayerAction::NothingPlaying;
  // For a video started at 20 with skipAfter 5, a skip at 23 has 2 seconds left and is too early;
  // at 25 it goes through.
  if (SkipIn() > 0) return PlayerAction::TooEarly;
  EndVideo(TarvoAdsShowCompletionState::Skipped);
  return PlayerAction::Done;
}

SimulatedVideoNetwork::PlayerAction SimulatedVideoNetwork::Click() {
  if (!playing_) return PlayerAction::NothingPlaying;
  Emit(Event(playing_->request, VideoAdEventType::ShowClick, playing_->placement));
  return PlayerAction::Done;
}

SimulatedVideoNetwork::PlayerAction SimulatedVideoNetwork::Interrupt() {
  if (!playing_) return PlayerAction::NothingPlaying;
  EndVideo(TarvoAdsShowCompletionState::Unknown);
  return PlayerAction::Done;
}

std::optional<std::string> SimulatedVideoNetwork::Playing() const {
  if (!playing_) return std::nullopt;
  return playing_->placement;
}

// The clamp matters while Update reports loads: the clock may then be past the end of a video not
// yet closed.
double SimulatedVideoNetwork::Remaining() const { return playing_ ? std::max(0.0, playing_->ends - now_) : 0.0; }

double SimulatedVideoNetwork::Length() const { return playing_ ? playing_->ends - playing_->started : 0.0; }

double SimulatedVideoNetwork::SkipIn() const {
  if (!playing_) return 0;
  double left = playing_->started + settings_.skipAfter - now_;
  // A remainder within the slack counts as none, so rounding cannot hold back a skip that is due.
  return left > kClockSlack ? left : 0.0;
}

// ---------------------------------------------------------------- the clock

void SimulatedVideoNetwork::Update(double now) {
  // The clock never runs backwards, even if a smaller time is passed in.
  now_ = std::max(now_, now);
  if (init_ == Init::Pending && initDue_ <= now_ + kClockSlack) {
    std::vector<VideoRequest> requests;
    // Takes the list away before any event, so an Initialize call from the sink fills a fresh list
    // instead of changing the one being walked.
    requests.swap(initRequests_);
    if (initFailure_) {
      init_ = Init::None;  // a later initialisation starts afresh
      for (VideoRequest r : requests) Emit(InitFailed(r, initFailure_->first, initFailure_->second));
    } else {
      // Set before the events, so that a Load made in answer to InitComplete is accepted.
      init_ = Init::Done;
      for (VideoRequest r : requests) Emit(Event(r, VideoAdEventType::InitComplete));
    }
  }
  // Loads in the order they fall due; among equals, in the order asked.
  for (;;) {
    auto next = loads_.end();
    for (auto it = loads_.begin(); it != loads_.end(); ++it)
      if (it->due <= now_ + kClockSlack && (next == loads_.end() || it->due < next->due)) next = it;
    if (next == loads_.end()) break;
    // Moved out and erased before reporting, so the load is not reported twice and the event does
    // not depend on the vector.
    PendingLoad load = std::move(*next);
    loads_.erase(next);
    if (load.failure) {
      Emit(LoadFailed(load.request, load.placement, load.failure->first, load.failure->second));
    } else {
      // A flag, not a count: two fills before a show still allow only one show. A failed load
      // leaves an earlier fill in place.
      placements_[load.placement].loaded = true;
      Emit(Event(load.request, VideoAdEventType::Loaded, load.placement));
    }
  }
  // Comes after the loads, so a load due in the same Update is reported before the video's
  // completion.
  if (playing_ && playing_->ends <= now_ + kClockSlack) EndVideo(TarvoAdsShowCompletionState::Completed);
}

}  // namespace rt
