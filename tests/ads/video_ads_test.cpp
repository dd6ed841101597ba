// The video-ad driver and the demo ad panel: the driver's log lines, what a completed video
// does, the finished-video credit; the panel's reward texts, its subscriptions and its buttons.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "ads/admob_controller.h"
#include "ads/demo_functions.h"
#include "ads/tarvo_ads_plug.h"
#include "platform/adsdk/ad_service.h"
#include "platform/adsdk/simulated_ad_network.h"
#include "platform/adsdk/simulated_video_network.h"
#include "platform/adsdk/video_ad_service.h"
#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/widgets.h"
#include "support/offline_hour.h"

namespace {

using State = rt::TarvoAdsShowCompletionState;
// Must agree with the 60 frames per second that Seconds() counts with.
constexpr float kDt = 1.0f / 60;

// Runs the driver against the simulated video network. The stored balance and the static reward
// events outlive the engine, so both are reset before and after each test.
class VideoAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    AdmobController::OnUserRewarded.Clear();
    AdmobController::OnUserRewardedFailed.Clear();
    rt::GameHost::InstallServices(engine);
    // Starts with no balance stored, which is not the same as 0: the older callback reads a
    // missing balance as 1.
    rt::Prefs::DeleteKey("Earnings");
    video = engine.GetService<rt::VideoAdService>()->simulated();
    // Applies to initialisation and to loads alike, so a driver needs two such waits before its
    // first video is ready.
    video->SetDelay(0.5);
  }
  void TearDown() override {
    AdmobController::OnUserRewarded.Clear();
    AdmobController::OnUserRewardedFailed.Clear();
    rt::Prefs::DeleteKey("Earnings");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Rounds to the nearest frame, so 0.5 s is 30 frames.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  // A started driver on an initialised network.
  TarvoAdsPlug* Driver() {
    // The ids are set before the first frame runs, because the driver's start-up then uses them.
    auto* plug = engine.CreateObject("TarvoAds")->AddComponent<TarvoAdsPlug>();
    plug->gameId = "1234567";
    plug->rewardedad = "rewardedVideo";
    Frames(1);
    Seconds(0.5);
    // Checked halfway, so that a failed initialisation is not mistaken later for a failed load.
    EXPECT_TRUE(video->IsInitialized());
    Seconds(0.5);  // and the rewarded video it then asks for is loaded
    return plug;
  }

  rt::Engine engine;
  // Borrowed from the engine's service and valid as long as the engine is.
  rt::SimulatedVideoNetwork* video = nullptr;
};

TEST_F(VideoAdsTest, TheDriverWritesEachAnswerInItsForm) {
  // A driver on its own, attached to no object, is enough here, since the test calls the callbacks
  // directly and reads the log.
  TarvoAdsPlug plug;
  plug.rewardedad = "rewardedVideo";
  plug.OnInitializationComplete();
  // Errors are written in capitals with underscores: InvalidArgument becomes INVALID_ARGUMENT.
  plug.OnInitializationFailed(rt::TarvoAdsInitializationError::InvalidArgument, "bad id");
  plug.OnInitializationFailed(rt::TarvoAdsInitializationError::NetworkError, "offline");
  plug.OnTarvoAdsAdLoaded("rewardedVideo");
  plug.OnTarvoAdsFailedToLoad("rewardedVideo", rt::TarvoAdsLoadError::NoFill, "none left");
  plug.OnTarvoAdsFailedToLoad("video", rt::TarvoAdsLoadError::Timeout, "slow");
  plug.OnTarvoAdsShowFailure("rewardedVideo", rt::TarvoAdsShowError::NotReady, "not loaded");
  plug.OnTarvoAdsShowFailure("video", rt::TarvoAdsShowError::AlreadyShowing, "busy");
  plug.OnTarvoAdsShowStart("rewardedVideo");  // these two write nothing
  plug.OnTarvoAdsShowClick("rewardedVideo");
  plug.OnTarvoAdsReady("rewardedVideo");
  plug.OnTarvoAdsDidError("it broke");
  plug.OnTarvoAdsDidStart("rewardedVideo");
  const std::vector<std::string> expected{
      "Tarvo Ads initialization complete.",
      "Tarvo Ads Initialization Failed: INVALID_ARGUMENT - bad id",
      "Tarvo Ads Initialization Failed: NETWORK_ERROR - offline",
      "Ad Loaded: rewardedVideo",
      "Error loading Ad Unit rewardedVideo: NO_FILL - none left",
      "Error loading Ad Unit video: TIMEOUT - slow",
      "Error showing Ad Unit rewardedVideo: NOT_READY - not loaded",
      "Error showing Ad Unit video: ALREADY_SHOWING - busy",
      "ADS ARE READY!",
      "ERROR:it broke",
      "VIDEO STARTED",
  };
  // The whole log is compared, so order counts as well. Thirteen calls give eleven lines, which is
  // how the silence of the start and click callbacks is checked.
  EXPECT_EQ(rt::Log::Lines(), expected);
}

// A completion leads to the next load just when the placement equals the configured one exactly
// and the state is Completed; a different capital or a trailing space is enough to fail.
TEST_F(VideoAdsTest, OnlyTheRewardedPlacementWatchedToItsEndLoadsTheNext) {
  TarvoAdsPlug* plug = Driver();
  struct Case {
    const char* placement;
    State state;
    bool counts;
  } cases[] = {
      {"rewardedVideo", State::Completed, true},   {"rewardedVideo", State::Skipped, false},
      {"rewardedVideo", State::Unknown, false},    {"video", State::Completed, false},  // another placement
      {"RewardedVideo", State::Completed, false},  // compared exactly, capitals too
      {"rewardedVideo ", State::Completed, false},
  };
  for (const Case& c : cases) {
    rt::Log::Clear();
    // Driver() has already caused one load, so the test compares the change in the count, not the
    // count itself.
    int loads = video->LoadRequests("rewardedVideo");
    // Reported by hand, with no video played, which also lets the end of the test check that such
    // a report credits nothing.
    plug->OnTarvoAdsShowComplete(c.placement, c.state);
    EXPECT_EQ(rt::Log::Count("Tarvo Ads Rewarded Ad Completed"), c.counts ? 1 : 0) << c.placement;
    EXPECT_EQ(video->LoadRequests("rewardedVideo") - loads, c.counts ? 1 : 0) << c.placement;
  }
  // The load asked for after a completion reports to the driver.
  rt::Log::Clear();
  // No frame ran during the loop, so the load asked for by the first case is still pending and
  // finishes now. The log was emptied just before, so its line must be the only one.
  Seconds(0.5);
  EXPECT_EQ(rt::Log::Lines(), std::vector<std::string>{"Ad Loaded: rewardedVideo"});
  EXPECT_EQ(rt::Prefs::GetInt("Earnings"), 0);  // no video of the driver's played: nothing to credit
}

// The video button works from the first press: the driver loads its rewarded video as soon as
// the network is ready, each video watched to its end credits 100 once, and the next is loaded.
TEST_F(VideoAdsTest, ARewardedVideoIsReadyAtOnceAndEachWatchedToItsEndCreditsAHundredOnce) {
  TarvoAdsPlug* plug = Driver();
  ASSERT_TRUE(video->IsLoaded("rewardedVideo"));
  // The single request came from the driver once the network was ready; no button has been pressed
  // yet.
  EXPECT_EQ(video->LoadRequests("rewardedVideo"), 1);
  EXPECT_EQ(rt::Log::Count("Ad Loaded: rewardedVideo"), 1);
  // Lets the skip case skip without first waiting out part of the video.
  video->SetSkipAfter(0);
  using Action = rt::SimulatedVideoNetwork::PlayerAction;
  // The last case starts 50 below the largest int: adding 100 would overflow, so the balance must
  // stop at INT_MAX.
  struct Case {
    const char* how;
    int before, after;
  } cases[] = {
      {"finish", 500, 600},
      {"skip", 500, 500},
      {"leave", 500, 500},  // the network cannot tell how it ended
      {"finish", INT_MAX - 50, INT_MAX},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(video->IsLoaded("rewardedVideo")) << c.how;
    // Overwrites the balance, so each case starts from its own amount and does not build on the
    // one before.
    rt::Prefs::SetInt("Earnings", c.before);
    plug->PlayRewardedAd();
    Frames(1);  // the start reaches the driver
    const std::string how = c.how;
    const Action done = how == "finish" ? video->Finish() : how == "skip" ? video->Skip() : video->Interrupt();
    // A refused action would also leave the balance unchanged, and the skip and leave cases would
    // then pass without having tested anything.
    ASSERT_EQ(done, Action::Done) << c.how;
    Frames(1);
    EXPECT_EQ(rt::Prefs::GetInt("Earnings"), c.after) << c.how;
    // A second report of the same video's end credits nothing more.
    plug->OnTarvoAdsShowComplete("rewardedVideo", State::Completed);
    // The credit belongs to a video that the driver played, and this one has already been settled,
    // so the extra report must change nothing.
    EXPECT_EQ(rt::Prefs::GetInt("Earnings"), c.after) << c.how;
    Seconds(0.5);  // the next video loads
    // Covers a next video that is not there yet, so that the check at the top of the loop holds
    // for the following case.
    if (!video->IsLoaded("rewardedVideo")) plug->LoadAd(), Seconds(0.5);
  }
}

// The older callback credits by itself, without a video having been played: 100 on top of the
// stored balance for a finished video of the configured placement. The cash effect and the log
// line go with the credit.
TEST_F(VideoAdsTest, AFinishedVideoOnTheOlderCallbackCreditsAHundredOnce) {
  auto* effect = engine.CreateObject("CashEffect");
  // Starts hidden, so finding it active later proves that the credit switched it on.
  effect->SetActive(false);
  TarvoAdsPlug plug;
  plug.rewardedad = "rewardedVideo";
  plug.cashEffect = effect;
  using R = TarvoAdsPlug::ShowResult;
  struct Case {
    // Empty stands for no balance stored at all, which the test has to tell apart from a stored 0.
    std::optional<int> stored;
    const char* placement;
    R result;
    int balance;
  } cases[] = {
      {500, "rewardedVideo", R::Finished, 600},
      {std::nullopt, "rewardedVideo", R::Finished, 101},  // none stored reads 1
      {INT_MAX - 50, "rewardedVideo", R::Finished, INT_MAX},
      {500, "rewardedVideo", R::Skipped, 500},
      {500, "rewardedVideo", R::Failed, 500},
      {500, "video", R::Finished, 500},
  };
  for (const Case& c : cases) {
    // Deleted first, so that a case with nothing stored does not see the balance of the case
    // before it.
    rt::Prefs::DeleteKey("Earnings");
    if (c.stored) rt::Prefs::SetInt("Earnings", *c.stored);
    effect->SetActive(false);
    rt::Log::Clear();
    plug.OnTarvoAdsDidFinish(c.placement, c.result);
    // A missing balance reads as 0 in the test but as 1 in the driver, so that case goes from 0 to
    // 101 and counts as credited.
    const bool credited = c.balance != (c.stored ? *c.stored : 0);
    EXPECT_EQ(rt::Prefs::GetInt("Earnings"), c.balance) << c.placement;
    EXPECT_EQ(rt::Log::Count("PLAYER SHOULD BE REWARDED!"), credited ? 1 : 0) << c.placement;
    EXPECT_EQ(effect->activeSelf(), credited) << c.placement;
  }
}

TEST_F(VideoAdsTest, ADriverWhoseSceneIsGoneHearsNothingMore) {
  TarvoAdsPlug* plug = Driver();
  plug->LoadAd();
  // Together with LoadAd above, this leaves loads in progress that would report to the driver once
  // it is gone.
  plug->OnTarvoAdsShowComplete("rewardedVideo", State::Completed);  // a load it listens to
  rt::Destroy(&plug->gameObject());
  Frames(1);  // freed at the end of the frame
  rt::Log::Clear();
  // Longer than the load delay, so the pending loads finish after the driver has been freed.
  Seconds(1);
  // The load itself still completes in the network; what must not happen is a call to the freed
  // driver.
  EXPECT_TRUE(video->IsLoaded("rewardedVideo"));
  EXPECT_EQ(rt::Log::Count("Ad Loaded: rewardedVideo"), 0);
  // The service must have dropped the listeners too, not merely kept quiet about them.
  EXPECT_EQ(engine.GetService<rt::VideoAdService>()->pendingListeners(), 0);
}

// A failure is logged and nothing more happens: an hour offline from the start brings one
// initialisation request and one log line, the game's clock runs the whole hour, and the
// driver asks nothing of the network once it is back.
TEST_F(VideoAdsTest, StartedOfflineTheDriverAsksOnceLogsTheFailureAndAsksNothingAgain) {
  // Set before the driver exists, so its very first request fails. Driver() cannot be used, since
  // it expects initialisation to succeed.
  video->SetOnline(false);
  auto* plug = engine.CreateObject("TarvoAds")->AddComponent<TarvoAdsPlug>();
  plug->gameId = "1234567";
  plug->rewardedad = "rewardedVideo";
  // Counts initialisation and load requests together, so an attempt of either kind would show.
  const auto requests = [&] { return video->InitRequests() + video->LoadRequests("rewardedVideo"); };
  const offlinehour::Hour hour = offlinehour::RunAnHour(engine, requests);
  EXPECT_NEAR(hour.seconds, 3600, 0.01);
  EXPECT_LE(hour.mostInAFrame, 1);
  EXPECT_EQ(video->InitRequests(), 1);
  // Loading waits for a successful initialisation, which never came.
  EXPECT_EQ(video->LoadRequests("rewardedVideo"), 0);
  EXPECT_EQ(rt::Log::Count("Tarvo Ads Initialization Failed: NETWORK_ERROR - The ad server could not be reached."), 1);
  video->SetOnline(true);
  // The condition is never true, so this simply runs the full 600 s with the network back.
  offlinehour::WaitUntil(
      engine, [] { return false; }, 600);
  // Still the one request from start-up: the driver does not notice by itself that the network has
  // returned.
  EXPECT_EQ(requests(), 1);
  EXPECT_FALSE(video->IsInitialized());
}

// Every failure the driver hears, of any kind, is logged and asks nothing again.
TEST_F(VideoAdsTest, NoFailureIsAskedAgain) {
  TarvoAdsPlug* plug = Driver();
  using I = rt::TarvoAdsInitializationError;
  using L = rt::TarvoAdsLoadError;
  using S = rt::TarvoAdsShowError;
  // The failures are reported by hand, so kinds that the simulated network was not asked to
  // produce are covered too.
  for (I e : {I::InternalError, I::NetworkError, I::InvalidArgument}) plug->OnInitializationFailed(e, "init");
  for (L e : {L::NoFill, L::Timeout, L::InternalError, L::NotInitialized, L::InvalidArgument})
    plug->OnTarvoAdsFailedToLoad("rewardedVideo", e, "load");
  for (S e : {S::NotReady, S::NoConnection, S::VideoPlayerError, S::InternalError})
    plug->OnTarvoAdsShowFailure("rewardedVideo", e, "show");
  // Taken after the reports, so the comparison below covers the requests made in the time that
  // follows.
  const int inits = video->InitRequests(), loads = video->LoadRequests("rewardedVideo");
  // Well beyond the two minutes that is the longest retry delay of the other ad façade, so a retry
  // on a similar schedule would show.
  Seconds(300);
  EXPECT_EQ(video->InitRequests(), inits);
  EXPECT_EQ(video->LoadRequests("rewardedVideo"), loads);
  EXPECT_EQ(video->Shown("rewardedVideo"), 0);
  EXPECT_EQ(rt::Log::Count("Error showing Ad Unit rewardedVideo: NO_CONNECTION - show"), 1);
}

// ---------------------------------------------------------------- the demo panel

class DemoPanelTest : public VideoAdsTest {
 protected:
  void SetUp() override {
    // Must come first: it installs the services used below and clears the static events, which
    // would remove the panel's listeners if done after the panel was made.
    VideoAdsTest::SetUp();
    mobile = engine.GetService<rt::AdService>()->simulated();
    mobile->SetLoadDelay(0.5);
    auto ids = std::make_unique<AdmobIDS>();
    ids->SetName("AdmobIDS");
    // One unit serves for all three kinds, as these tests do not compare units. RewardedID can
    // stay unset because the façade requests rewarded ads with its fixed test unit.
    ids->BannerID = ids->RectBannerID = ids->InterstitialID = "ca-app-pub-1111111111111111/1000000001";
    ids->UseBanner = false;
    auto* config = static_cast<AdmobIDS*>(engine.AddAsset(std::move(ids)));
    auto* facade = engine.CreateObject("AdmobController")->AddComponent<AdmobController>();
    facade->AdmobInfo = config;
    panelObject = engine.CreateObject("DemoPanel");
    label = engine.CreateObject("Reason")->AddComponent<rt::Text>();
    panel = panelObject->AddComponent<DemoFunctions>();
    panel->FailedReason = label;
    // Counts how often the panel passes a reward on, separately from the text it writes.
    panel->OnRewarded.AddListener([this] { ++onRewarded; });
    // Runs the façade's start-up, which requests the interstitial and the rewarded ad, so both are
    // loaded half a second later.
    Frames(1);
  }
  rt::SimulatedAdNetwork* mobile = nullptr;
  rt::Object* panelObject = nullptr;
  DemoFunctions* panel = nullptr;
  rt::Text* label = nullptr;
  int onRewarded = 0;
};

TEST_F(DemoPanelTest, TheRewardOfItsButtonReachesTheLabelInItsText) {
  // Without this wait the rewarded ad would still be loading when the button is pressed.
  Seconds(0.5);
  panel->ShowRewarded();
  EXPECT_TRUE(mobile->FinishRewarded());
  // The reward is delivered during a frame, not inside FinishRewarded.
  Frames(1);
  EXPECT_EQ(label->text, "Reward Successfully\nItem: Davo Durud\nAmount: 100");
  EXPECT_EQ(onRewarded, 1);
  panel->UserRewardFailed("no connection");
  EXPECT_EQ(label->text, "Reward Failed\nReason:no connection");
  // A failure changes the label but must not raise OnRewarded, so the count stays at 1.
  EXPECT_EQ(onRewarded, 1);
}

// Whole amounts appear without a decimal point, even beyond the int range, as with 4294967296.
// Fractions and huge values fall back to their short decimal form.
TEST_F(DemoPanelTest, AmountsShowAsWholeNumbersOrElseAsTheirDecimalText) {
  struct Case {
    double amount;
    const char* shown;
  } cases[] = {
      {100, "100"},
      {0, "0"},
      {-7, "-7"},
      {2147483647.0, "2147483647"},
      {2.5, "2.5"},
      {0.1, "0.1"},
      {4294967296.0, "4294967296"},
      {1e300, "1e+300"},
  };
  for (const Case& c : cases) {
    // Calls the panel's handler directly, since the network's own rewards would not provide such
    // amounts.
    panel->UserRewarded("Gem", c.amount);
    EXPECT_EQ(label->text, std::string("Reward Successfully\nItem: Gem\nAmount: ") + c.shown) << c.amount;
  }
}

TEST_F(DemoPanelTest, EachEnableListensOnceAndADisabledPanelHearsNothing) {
  // The first round ends by enabling the panel again and the second leaves it disabled, so the
  // loop covers a repeated enable and hands a disabled panel to the checks below.
  for (int round = 0; round < 2; ++round) {
    // A count of 2 in the second round would mean that enabling again had added a second listener.
    EXPECT_EQ(AdmobController::OnUserRewarded.count(), 1);
    EXPECT_EQ(AdmobController::OnUserRewardedFailed.count(), 1);
    panelObject->SetActive(false);
    EXPECT_EQ(AdmobController::OnUserRewarded.count(), 0);
    EXPECT_EQ(AdmobController::OnUserRewardedFailed.count(), 0);
    if (round == 0) panelObject->SetActive(true);
  }
  // A marker text: if the panel still listened, either event would overwrite it.
  label->text = "before";
  AdmobController::OnUserRewarded.Invoke("Davo Durud", 100);
  AdmobController::OnUserRewardedFailed.Invoke("offline");
  EXPECT_EQ(label->text, "before");
  EXPECT_EQ(onRewarded, 0);
  // Enabled again, one reward is heard once.
  panelObject->SetActive(true);
  AdmobController::OnUserRewarded.Invoke("Davo Durud", 100);
  EXPECT_EQ(onRewarded, 1);
}

TEST_F(DemoPanelTest, ADestroyedPanelLeavesNoListenerBehind) {
  rt::Destroy(panelObject);
  // The events are static and outlive the panel, so a listener left in them after this frame would
  // call into a freed object.
  Frames(1);
  EXPECT_TRUE(AdmobController::OnUserRewarded.empty());
  EXPECT_TRUE(AdmobController::OnUserRewardedFailed.empty());
}

TEST_F(DemoPanelTest, TheRectangleButtonsPlaceRemoveAndLeaveAloneWhatIsNotThere) {
  AdmobController* ads = AdmobController::Instance();
  panel->DestroyRect();  // no rectangle yet: nothing
  EXPECT_EQ(ads->RectBanner, nullptr);
  EXPECT_EQ(mobile->RequestCount(rt::AdKind::Rect), 0);
  panel->ShowRectRight();
  Seconds(0.5);
  EXPECT_EQ(mobile->RectPosition(), rt::AdPosition::BottomRight);
  // Moving the rectangle to the other side replaces it, so one must be visible, not two.
  panel->ShowRectLeft();
  Seconds(0.5);
  EXPECT_EQ(mobile->VisibleCount(rt::AdKind::Rect), 1);
  EXPECT_EQ(mobile->RectPosition(), rt::AdPosition::BottomLeft);
  auto rect = ads->RectBanner;
  panel->DestroyRect();
  EXPECT_EQ(ads->RectBanner, rect);  // the façade keeps referring to it
  EXPECT_TRUE(rect->destroyed());
  EXPECT_EQ(mobile->VisibleCount(rt::AdKind::Rect), 0);
  panel->DestroyRect();  // a destroyed one again: nothing
  // One request each for the right and the left button; none of the three destroy presses caused
  // another.
  EXPECT_EQ(mobile->RequestCount(rt::AdKind::Rect), 2);
  panel->ShowInterstitial();
  // The interstitial requested at start-up has had over half a second to load by now, so this
  // press shows it at once.
  EXPECT_EQ(mobile->ShowingKind(), rt::AdKind::Interstitial);
}

}  // namespace
