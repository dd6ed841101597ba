// The simulated video ad network shipped with the game: deterministic for a seed, with a
// configurable fill rate, delay, video length and failures of each kind, and a player who
// watches a video to its end, skips it once the network allows, clicks it or leaves it
// (scenario commands and tests act as that player). Its state says which video plays and for
// how long yet, for the windowed game to draw it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsdk/ad_config.h"
#include "platform/adsdk/video_ad_sdk.h"

namespace rt {

class SimulatedVideoNetwork : public VideoAdSdk {
 public:
  // `account`: the game's placements; a network without any accepts every well-formed one.
  explicit SimulatedVideoNetwork(SimulatedVideoSettings settings = {}, VideoAdIds account = {});

  // ---- Knobs ----
  const SimulatedVideoSettings& settings() const { return settings_; }
  void Seed(std::uint64_t seed);
  void SetFillRate(double rate);        // clamped to 0..1
  void SetDelay(double seconds);        // at least 0
  void SetVideoLength(double seconds);  // at least 0
  void SetSkipAfter(double seconds);    // at least 0
  void SetOnline(bool online);
  // The next initialisation, load or show fails with that error (queued: two calls fail two).
  void FailNextInit(TarvoAdsInitializationError error);
  void FailNextLoad(TarvoAdsLoadError error);
  void FailNextShow(TarvoAdsShowError error);

  // ---- The player ----
  enum class PlayerAction { Done, NothingPlaying, TooEarly };
  // Watches the playing video to its end now (completed).
  PlayerAction Finish();
  // Skips the playing video (skipped); too early before it has played `skipAfter` seconds.
  PlayerAction Skip();
  // Taps the playing video (a click; it plays on).
  PlayerAction Click();
  // The video stops without the network learning how it ended (the player left the game).
  PlayerAction Interrupt();

  // ---- State ----
  bool initializing() const { return init_ == Init::Pending; }
  const std::string& gameId() const { return gameId_; }  // of the last initialisation asked for
  bool testMode() const { return testMode_; }
  bool IsLoaded(const std::string& placement) const;
  int LoadRequests(const std::string& placement) const;  // loads the network received for it
  int InitRequests() const { return initCalls_; }        // initialisations asked, answered at once or not
  int Shown(const std::string& placement) const;         // videos of it that started
  std::optional<std::string> Playing() const;            // the placement of the playing video
  double Remaining() const;                              // seconds left of it, or 0
  double SkipIn() const;                                 // seconds until it may be skipped, or 0
  double Length() const;                                 // how long it lasts in all, or 0
  double now() const { return now_; }

  // ---- VideoAdSdk ----
  void SetEventSink(EventSink sink) override { sink_ = std::move(sink); }
  void Initialize(VideoRequest request, const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return init_ == Init::Done; }
  void Load(VideoRequest request, const std::string& placement) override;
  void Show(VideoRequest request, const std::string& placement) override;
  void Update(double unscaledSeconds) override;

 private:
  enum class Init { None, Pending, Done };
  struct PendingLoad {
    VideoRequest request = 0;
    std::string placement;
    double due = 0;
    std::optional<std::pair<TarvoAdsLoadError, std::string>> failure;  // none: filled
  };
  struct Video {
    VideoRequest request = 0;
    std::string placement;
    double started = 0;
    double ends = 0;
  };
  struct PlacementState {
    bool loaded = false;
    int loads = 0;
    int shown = 0;
  };

  bool KnownPlacement(const std::string& placement) const;
  double NextRandom();  // in [0, 1)
  void Emit(VideoAdEvent event);
  void EndVideo(TarvoAdsShowCompletionState state);

  SimulatedVideoSettings settings_;
  VideoAdIds account_;
  std::uint64_t rng_ = 0;
  double now_ = 0;
  EventSink sink_;

  Init init_ = Init::None;
  std::string gameId_;
  bool testMode_ = false;
  double initDue_ = 0;
  std::optional<std::pair<TarvoAdsInitializationError, std::string>> initFailure_;
  std::vector<VideoRequest> initRequests_;  // answered together when the outcome falls due
  int initCalls_ = 0;

  std::vector<PendingLoad> loads_;  // in the order asked
  std::map<std::string, PlacementState> placements_;
  std::optional<Video> playing_;

  std::vector<TarvoAdsInitializationError> failInit_;
  std::vector<TarvoAdsLoadError> failLoad_;
  std::vector<TarvoAdsShowError> failShow_;
};

}  // namespace rt
