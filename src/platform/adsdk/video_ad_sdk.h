// The video ad SDK boundary (Tarvo Ads): its error kinds and completion states, the listeners
// the game implements, and the network interface that the simulated video network implements
// today and a real Android adapter can implement later.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

// Why initialisation failed.
enum class TarvoAdsInitializationError : int { InternalError = 0, InvalidArgument = 1, NetworkError = 2 };
// Why a placement did not load.
enum class TarvoAdsLoadError : int {
  NotInitialized = 0,
  InternalError = 1,
  InvalidArgument = 2,
  NoFill = 3,
  Timeout = 4
};
// Why a placement could not be shown.
enum class TarvoAdsShowError : int {
  NotInitialized = 0,
  NotReady = 1,
  VideoPlayerError = 2,
  InvalidArgument = 3,
  NoConnection = 4,
  AlreadyShowing = 5,
  InternalError = 6,
};
// How a shown video ended: watched to the end, skipped, or not known (the player left it).
enum class TarvoAdsShowCompletionState : int { Completed = 0, Skipped = 1, Unknown = 2 };

// The names the SDK reports ("INTERNAL_ERROR", "NO_FILL", "COMPLETED", ...), and back.
const char* ErrorName(TarvoAdsInitializationError e);
const char* ErrorName(TarvoAdsLoadError e);
const char* ErrorName(TarvoAdsShowError e);
const char* CompletionName(TarvoAdsShowCompletionState s);
bool ErrorFromName(std::string_view name, TarvoAdsInitializationError* out);
bool ErrorFromName(std::string_view name, TarvoAdsLoadError* out);
bool ErrorFromName(std::string_view name, TarvoAdsShowError* out);

// A game identifier is seven decimal digits; a placement identifier is a short word (1 to 32
// letters, digits or underscores).
bool IsValidVideoGameId(std::string_view gameId);
bool IsValidVideoPlacementId(std::string_view placement);

// What every listener carries: a token that lives as long as the listener, so that the SDK
// never calls one that is gone (a listener's scene may be unloaded while its ad loads).
class TarvoAdsListenerLife {
 public:
  TarvoAdsListenerLife() = default;
  TarvoAdsListenerLife(const TarvoAdsListenerLife&) {}  // a copy is a listener of its own
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): each keeps its own token: nothing to copy
  TarvoAdsListenerLife& operator=(const TarvoAdsListenerLife&) { return *this; }
  std::weak_ptr<const void> lifetime() const { return life_; }

 private:
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

class TarvoAdsInitializationListener : public TarvoAdsListenerLife {
 public:
  virtual ~TarvoAdsInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(TarvoAdsInitializationError error, const std::string& message) = 0;
};

class TarvoAdsLoadListener : public TarvoAdsListenerLife {
 public:
  virtual ~TarvoAdsLoadListener() = default;
  virtual void OnTarvoAdsAdLoaded(const std::string& placement) = 0;
  virtual void OnTarvoAdsFailedToLoad(const std::string& placement, TarvoAdsLoadError error,
                                      const std::string& message) = 0;
};

class TarvoAdsShowListener : public TarvoAdsListenerLife {
 public:
  virtual ~TarvoAdsShowListener() = default;
  virtual void OnTarvoAdsShowFailure(const std::string& placement, TarvoAdsShowError error,
                                     const std::string& message) = 0;
  virtual void OnTarvoAdsShowStart(const std::string& placement) = 0;
  virtual void OnTarvoAdsShowClick(const std::string& placement) = 0;
  virtual void OnTarvoAdsShowComplete(const std::string& placement, TarvoAdsShowCompletionState state) = 0;
};

// One call to the network (an initialisation, a load or a show); its events name it.
using VideoRequest = std::uint64_t;  // 0 is never a request

enum class VideoAdEventType {
  InitComplete,
  InitFailed,
  Loaded,
  LoadFailed,
  ShowFailed,
  ShowStart,
  ShowClick,
  ShowComplete
};

// One event from the network about one request.
struct VideoAdEvent {
  VideoRequest request = 0;
  VideoAdEventType type = VideoAdEventType::InitComplete;
  std::string placement;                                                               // loads and shows
  TarvoAdsInitializationError initError = TarvoAdsInitializationError::InternalError;  // InitFailed
  TarvoAdsLoadError loadError = TarvoAdsLoadError::InternalError;                      // LoadFailed
  TarvoAdsShowError showError = TarvoAdsShowError::InternalError;                      // ShowFailed
  std::string message;                                                                 // failures
  TarvoAdsShowCompletionState completion = TarvoAdsShowCompletionState::Unknown;       // ShowComplete
};

// The video ad network as the game's SDK calls drive it. Calls come from the main thread; the
// network reports events through the sink, from any thread (VideoAdService hands them to the
// listeners at the start of a frame).
class VideoAdSdk {
 public:
  using EventSink = std::function<void(const VideoAdEvent&)>;
  virtual ~VideoAdSdk() = default;

  virtual void SetEventSink(EventSink sink) = 0;
  // Reports InitComplete or InitFailed. Once initialised, a further call completes at once.
  virtual void Initialize(VideoRequest request, const std::string& gameId, bool testMode) = 0;
  virtual bool IsInitialized() const = 0;
  // Reports Loaded or LoadFailed for the placement.
  virtual void Load(VideoRequest request, const std::string& placement) = 0;
  // Reports ShowFailed, or ShowStart, any ShowClicks and then ShowComplete.
  virtual void Show(VideoRequest request, const std::string& placement) = 0;
  // Called on the main thread at the start of every frame with the unscaled clock, for
  // networks that need pumping (the simulated one runs its clock from it).
  virtual void Update(double /*unscaledSeconds*/) {}
};

}  // namespace rt
