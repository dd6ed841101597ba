// The ad façade over the simulated network: start-up, which ad object is made and replaced
// when, rewards, the single instance, and retries of failed loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ads/admob_controller.h"
#include "platform/adsdk/ad_service.h"
#include "platform/adsdk/simulated_ad_network.h"
#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "support/offline_hour.h"

namespace {

using rt::AdKind;

// One frame at 60 per second. Seconds() converts with the same 60, so the two must change
// together.
constexpr float kDt = 1.0f / 60;
// The four units differ from one another, so a request made with the wrong field of the record
// shows up in a comparison.
constexpr const char* kBannerId = "ca-app-pub-1111111111111111/1000000001";
constexpr const char* kRectId = "ca-app-pub-1111111111111111/1000000002";
constexpr const char* kInterstitialId = "ca-app-pub-1111111111111111/1000000003";
constexpr const char* kRewardedId = "ca-app-pub-1111111111111111/1000000004";

// Runs the façade in an engine of its own against the simulated network. Tests move time with
// Frames and Seconds, then read the network's counters, because requests, loads and rewards take
// effect as frames pass.
class FacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    // The event is static and outlives the engine, so a listener left by another test would still
    // be called here.
    AdmobController::OnUserRewarded.Clear();
    rt::GameHost::InstallServices(engine);
    net = engine.GetService<rt::AdService>()->simulated();
    // The waits in the tests are built on this half second: Seconds(0.5) after a request is just
    // enough for its load to finish.
    net->SetLoadDelay(0.5);
    net->SetRewardedLength(5);
    auto ids = std::make_unique<AdmobIDS>();
    ids->SetName("AdmobIDS");
    ids->BannerID = kBannerId;
    ids->RectBannerID = kRectId;
    ids->InterstitialID = kInterstitialId;
    ids->RewardedID = kRewardedId;
    // The engine takes ownership of the record; `config` only borrows it and is valid as long as
    // the engine is.
    config = static_cast<AdmobIDS*>(engine.AddAsset(std::move(ids)));
  }
  // Listeners added by the tests capture their local variables by reference, so none may stay
  // registered once the test is over.
  void TearDown() override { AdmobController::OnUserRewarded.Clear(); }

  // Loads a scene holding a façade wired to the configuration, then runs its start-up.
  AdmobController* LoadMenu(bool testMode = false, const std::string& scene = "Menu") {
    // The factory runs again at each load of the scene, so loading the same name twice builds a
    // second façade. The reload test depends on this.
    engine.RegisterScene(scene, [this, testMode] {
      return std::make_unique<rt::FunctionSceneSource>([this, testMode](rt::Engine& e, rt::Scene&) {
        auto* c = e.CreateObject("AdmobController")->AddComponent<AdmobController>();
        c->AdmobInfo = config;
        c->TestMode = testMode;
        c->BannerPosition = 1;
      });
    });
    EXPECT_TRUE(engine.LoadSceneNow(scene));
    // The façade's start-up runs in this frame and sends its first requests, so load times count
    // from about here.
    Frames(1);
    return AdmobController::instance;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Adding 0.5 rounds to the nearest frame, since a product a hair under a whole number would
  // otherwise lose one: 0.25 s gives 15 frames and 0.6 s gives 36.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Lists what the network still holds, ads that are still loading included; a released ad is no
  // longer there. That makes Live() a check for leaked ads.
  std::vector<std::string> UnitsOf(AdKind kind) const {
    std::vector<std::string> out;
    for (auto& a : net->Ads())
      if (a.kind == kind) out.push_back(a.unitId);
    return out;
  }
  int Live(AdKind kind) const { return static_cast<int>(UnitsOf(kind).size()); }

  rt::Engine engine;
  rt::SimulatedAdNetwork* net = nullptr;
  AdmobIDS* config = nullptr;
};

// Test mode swaps in the test units, and the rectangle then shares the banner's one. UseBanner
// false drops the docked banner but leaves the rectangle alone.
TEST_F(FacadeTest, StartUpRequestsTheAdsWithTheUnitsOfTheMode) {
  struct Case {
    bool useBanner, testMode;
    std::vector<std::string> banner;
    std::string rect, interstitial;
  } cases[] = {
      {true, false, {kBannerId}, kRectId, kInterstitialId},
      {false, false, {}, kRectId, kInterstitialId},
      {true, true, {AdmobController::BannerTestId}, AdmobController::BannerTestId, AdmobController::InterstitialTestId},
      {false, true, {}, AdmobController::BannerTestId, AdmobController::InterstitialTestId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "UseBanner " << c.useBanner << ", TestMode " << c.testMode);
    rt::Engine fresh;  // a process of its own for each case
    // The log is shared between engines, so it is emptied for the InitCompleted count below to
    // cover this case alone.
    rt::Log::Clear();
    rt::GameHost::InstallServices(fresh);
    rt::SimulatedAdNetwork* n = fresh.GetService<rt::AdService>()->simulated();
    auto ids = std::make_unique<AdmobIDS>();
    *ids = *config;
    // The rest of the record is copied from the fixture's, so the cases differ in this flag and
    // the mode alone.
    ids->UseBanner = c.useBanner;
    AdmobIDS* wired = static_cast<AdmobIDS*>(fresh.AddAsset(std::move(ids)));
    auto* f = fresh.CreateObject("AdmobController")->AddComponent<AdmobController>();
    f->AdmobInfo = wired;
    f->TestMode = c.testMode;
    fresh.Frame(kDt);
    // Start-up does not request the rectangle, so the test has to ask for one; 6 is the highest
    // valid position.
    f->ShowRectBanner(6);
    // The banner units go into a list so that an absent banner compares as empty. The other kinds
    // keep the last unit seen.
    std::vector<std::string> banner;
    std::string rect, interstitial, rewarded;
    for (auto& a : n->Ads()) {
      if (a.kind == AdKind::Banner) banner.push_back(a.unitId);
      if (a.kind == AdKind::Rect) rect = a.unitId;
      if (a.kind == AdKind::Interstitial) interstitial = a.unitId;
      if (a.kind == AdKind::Rewarded) rewarded = a.unitId;
    }
    EXPECT_EQ(banner, c.banner);
    EXPECT_EQ(rect, c.rect);
    EXPECT_EQ(interstitial, c.interstitial);
    EXPECT_EQ(rewarded, AdmobController::RewardedTestId);  // whatever the mode or the record says
    // Counting requests catches a repeated one, which the unit strings above could hide.
    EXPECT_EQ(n->RequestCount(AdKind::Banner), c.useBanner ? 1 : 0);
    EXPECT_EQ(n->RequestCount(AdKind::Interstitial), 1);
    EXPECT_EQ(n->RequestCount(AdKind::Rewarded), 1);
    EXPECT_EQ(rt::Log::Count("InitCompleted"), 1);
  }
}

TEST_F(FacadeTest, TheBannerDocksWhereTheSceneSaysAndHidesAndShows) {
  AdmobController* ads = LoadMenu();
  Seconds(0.5);
  ASSERT_TRUE(net->BannerVisible());
  // LoadMenu sets BannerPosition to 1, which must come out as the bottom edge.
  EXPECT_EQ(net->FindAd(ads->bannerView->handle())->position, rt::AdPosition::Bottom);
  EXPECT_EQ(ads->bannerView->size(), rt::AdSize::Banner());
  ads->HideBanner();
  EXPECT_FALSE(net->BannerVisible());
  ads->ShowBanner();
  EXPECT_TRUE(net->BannerVisible());
}

// The request count tells the story: 1 at start-up, 2 and 3 for the two shows that came too early,
// 4 after the shown ad is closed.
TEST_F(FacadeTest, ShowInterstitialWhileLoadingDiscardsTheLoadAndStartsAnother) {
  AdmobController* ads = LoadMenu();
  // The handle is noted now because ShowInterstitial replaces the ad object, and the old one must
  // then be looked up in the network.
  rt::AdHandle first = ads->interstitial->handle();
  ads->ShowInterstitial();
  EXPECT_EQ(net->FindAd(first), nullptr);  // released in the network, not leaked
  EXPECT_EQ(net->RequestCount(AdKind::Interstitial), 2);
  EXPECT_EQ(Live(AdKind::Interstitial), 1);
  // Half the load delay, so the second request is still in progress when the next show comes.
  Seconds(0.25);
  ads->ShowInterstitial();  // the new load is not done yet either
  EXPECT_EQ(net->RequestCount(AdKind::Interstitial), 3);
  EXPECT_EQ(net->ShownCount(AdKind::Interstitial), 0);
  // Measured from the third request, which the show just above started, this completes its load.
  Seconds(0.5);
  ads->ShowInterstitial();
  EXPECT_EQ(net->ShownCount(AdKind::Interstitial), 1);
  EXPECT_EQ(net->ShowingKind(), AdKind::Interstitial);
  // Closing it asks for the next one at once.
  net->CloseFullScreen();
  // The close reaches the façade during a frame, so the replacement request cannot be checked
  // before one has run.
  Frames(1);
  EXPECT_EQ(net->RequestCount(AdKind::Interstitial), 4);
  EXPECT_EQ(Live(AdKind::Interstitial), 1);
}

// A new position means a new ad object: the old rectangle must be released, or two would be live
// and visible at once.
TEST_F(FacadeTest, ShowRectBannerReplacesTheRectangle) {
  AdmobController* ads = LoadMenu();
  ads->ShowRectBanner(5);
  Seconds(0.5);
  ads->ShowRectBanner(4);
  Seconds(0.5);
  EXPECT_EQ(Live(AdKind::Rect), 1);
  EXPECT_EQ(net->VisibleCount(AdKind::Rect), 1);
  EXPECT_EQ(net->RectPosition(), rt::AdPosition::BottomLeft);
  EXPECT_EQ(ads->RectBanner->size(), rt::AdSize::MediumRectangle());
  ads->ShowRectBanner(7);  // not a position: refused, the rectangle stays
  EXPECT_EQ(net->RectPosition(), rt::AdPosition::BottomLeft);
  // The refusal is logged with the value that was passed, and the earlier rectangle is left
  // untouched.
  EXPECT_EQ(rt::Log::Count("AdmobController: ShowRectBanner(7) is not an ad position (0 top … 6 centre)"), 1);
}

TEST_F(FacadeTest, ADestroyedAdObjectIsKeptButEveryLaterCallDoesNothing) {
  AdmobController* ads = LoadMenu();
  Seconds(0.5);
  ads->ShowRectBanner(5);
  Seconds(0.5);
  // Copies of the references, so the checks below can tell that the façade still holds these same
  // objects after destroying them.
  auto banner = ads->bannerView;
  auto rect = ads->RectBanner;
  ads->DestroyBanner();
  ads->DestroyRectBanner();
  ads->DestroyInterstitial();
  EXPECT_EQ(ads->bannerView, banner);
  EXPECT_EQ(ads->RectBanner, rect);
  EXPECT_TRUE(banner->destroyed() && rect->destroyed() && ads->interstitial->destroyed());
  // Every later call, the façade's and the objects' own, is harmless and shows nothing.
  ads->HideBanner();
  ads->ShowBanner();
  ads->DestroyBanner();
  ads->DestroyRectBanner();
  ads->DestroyInterstitial();
  rect->Show();
  // Called on the object itself, past the façade. If it did start a load, the request count below
  // would be 2.
  rect->LoadAd({});
  // Twice the load delay, so a load wrongly started by one of the calls above would have had time
  // to appear.
  Seconds(1);
  EXPECT_FALSE(net->BannerVisible());
  EXPECT_EQ(net->VisibleCount(AdKind::Rect), 0);
  EXPECT_EQ(Live(AdKind::Banner) + Live(AdKind::Rect) + Live(AdKind::Interstitial), 0);
  // The one request is ShowRectBanner(5) from the start of the test.
  EXPECT_EQ(net->RequestCount(AdKind::Rect), 1);
  // A show or a request afterwards makes a fresh object.
  ads->ShowInterstitial();
  // Unlike ShowBanner, which leaves a destroyed banner as it is, a request replaces it.
  ads->RequestBanner();
  Seconds(0.5);
  EXPECT_TRUE(net->BannerVisible());
  EXPECT_TRUE(ads->interstitial->IsLoaded());
}

// Without an item, the reward is the network's own record, here 10 coins. Once an item and amount
// have been given they stick, so a later ShowRewarded() without arguments reports them again.
TEST_F(FacadeTest, RewardsReportTheNetworksRecordUntilAnItemIsGivenThenThatItem) {
  AdmobController* ads = LoadMenu();
  std::vector<std::pair<std::string, double>> heard;
  // The token is needed to remove this one listener further down, when the test wants nobody
  // listening.
  int token =
      AdmobController::OnUserRewarded.Add([&](std::string item, double amount) { heard.emplace_back(item, amount); });
  // One full viewing: wait for the load, show, let a frame pass, finish, then let another frame
  // deliver the reward. Without the first wait the ad would still be loading and would pay
  // nothing.
  auto watch = [&](std::function<void()> show) {
    Seconds(0.5);
    show();
    Frames(1);
    net->FinishRewarded();
    Frames(1);
  };
  watch([&] { ads->ShowRewarded(); });
  watch([&] { ads->ShowRewarded("Davo Durud", 100); });
  // No item this time, yet the item of the previous call is expected again.
  watch([&] { ads->ShowRewarded(); });
  // Skipped: no reward.
  Seconds(0.5);
  ads->ShowRewarded();
  // The ad is closed before its end. It still leads to a new request, but `heard` must not grow.
  net->SkipRewarded();
  Frames(1);
  using R = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(heard, (R{{"coins", 10}, {"Davo Durud", 100}, {"Davo Durud", 100}}));
  // One at start-up plus four closes, three watched and one skipped, makes 5.
  EXPECT_EQ(net->RequestCount(AdKind::Rewarded), 5);  // start-up, then one after each close
  EXPECT_EQ(Live(AdKind::Rewarded), 1);               // the closed ones were released
  AdmobController::OnUserRewarded.Remove(token);
  // Nobody listens: the reward is dropped, and a later listener does not get it.
  watch([&] { ads->ShowRewarded(); });
  // Added after the unheard reward was delivered, so it would catch a reward that had been queued
  // instead of dropped.
  AdmobController::OnUserRewarded.Add([&](std::string item, double amount) { heard.emplace_back(item, amount); });
  Frames(5);
  // Still the three rewards from before, although a fourth ad has been watched to its end.
  EXPECT_EQ(heard.size(), 3u);
  // Three watched and heard, one skipped, one watched with nobody listening.
  EXPECT_EQ(net->ShownCount(AdKind::Rewarded), 5);
}

// Differs from the interstitial, where showing too early discards the load and requests another:
// here the first request stays the only one.
TEST_F(FacadeTest, ARewardedAdStillLoadingIsHandedToTheNetworkAndPaysNothing) {
  AdmobController* ads = LoadMenu();
  int rewards = 0;
  AdmobController::OnUserRewarded.Add([&](std::string, double) { ++rewards; });
  ads->ShowRewarded();  // requested at start-up, not loaded yet
  // An empty kind means that nothing is on screen.
  EXPECT_FALSE(net->ShowingKind());
  // Covers the 0.5 s load and the 5 s length of the ad, so one that started late by itself would
  // have paid by now.
  Seconds(10);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(net->RequestCount(AdKind::Rewarded), 1);
}

// The first façade lives in the persistent scene and so survives the reload. The newcomer must go
// without requesting anything or touching the first one's ads.
TEST_F(FacadeTest, ASecondFacadeInAReloadedSceneRemovesItselfAndTheFirstKeepsItsAds) {
  AdmobController* first = LoadMenu();
  Seconds(0.5);
  auto banner = first->bannerView;
  auto interstitial = first->interstitial;
  auto rewarded = first->rewardedAd;
  // The scene's factory runs a second time here and creates the second façade.
  ASSERT_TRUE(engine.LoadSceneNow("Menu"));
  // Gives the newcomer time to start and to be removed before the objects are counted.
  Frames(2);
  EXPECT_EQ(AdmobController::instance, first);
  EXPECT_EQ(AdmobController::Instance(), first);
  EXPECT_EQ(engine.FindObjectsOfType<AdmobController>(true).size(), 1u);
  EXPECT_EQ(first->gameObject().scene(), &engine.persistentScene());
  // The same objects, not new ones with equal units: the reload must not have replaced any ad.
  EXPECT_EQ(first->bannerView, banner);
  EXPECT_EQ(first->interstitial, interstitial);
  EXPECT_EQ(first->rewardedAd, rewarded);
  // Banner, interstitial and rewarded; no rectangle was asked for.
  EXPECT_EQ(net->Ads().size(), 3u);
  EXPECT_EQ(net->RequestCount(AdKind::Banner), 1);
  EXPECT_EQ(net->RequestCount(AdKind::Interstitial), 1);
  EXPECT_EQ(rt::Log::Count("InitCompleted"), 1);
  EXPECT_TRUE(net->BannerVisible());
}

TEST_F(FacadeTest, InstanceWithNoFacadeMakesOneWithoutConfigurationThatRequestsNothing) {
  // Reading the field creates nothing, while calling Instance() does, so the order of these two
  // lines matters.
  EXPECT_EQ(AdmobController::instance, nullptr);
  AdmobController* made = AdmobController::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "AdmobController");
  EXPECT_EQ(made->AdmobInfo, nullptr);
  EXPECT_EQ(AdmobController::Instance(), made);
  // Start-up runs here, and without a record it must not request even the rewarded ad.
  Frames(1);
  made->ShowInterstitial();
  made->ShowRectBanner(4);
  made->RequestBanner();
  Seconds(1);
  // The four counts are summed because one request of any kind is already wrong.
  EXPECT_EQ(net->RequestCount(AdKind::Banner) + net->RequestCount(AdKind::Rect) +
                net->RequestCount(AdKind::Interstitial) + net->RequestCount(AdKind::Rewarded),
            0);
  EXPECT_EQ(rt::Log::Count("InitCompleted"), 0);
  // The rewarded request needs no configuration record.
  made->ShowRewarded();
  // This works without a record because the rewarded request uses the fixed test unit.
  EXPECT_EQ(net->RequestCount(AdKind::Rewarded), 1);
  // Once destroyed, the next read makes a new one.
  rt::Destroy(&made->gameObject());
  // The object is gone once the frame has ended, and the static pointer must then be null, not
  // left dangling.
  Frames(1);
  EXPECT_EQ(AdmobController::instance, nullptr);
  AdmobController* again = AdmobController::Instance();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(engine.FindObjectsOfType<AdmobController>().size(), 1u);
}

// Offline for a minute: a bounded number of requests, then every ad recovers once the network
// fills again, even with the game paused.
TEST_F(FacadeTest, FailedLoadsAreRetriedAfterAGrowingDelayAndRecover) {
  // With a fill rate of 0, loads fail until the rate is raised again.
  net->SetFillRate(0);
  AdmobController* ads = LoadMenu();
  // Stops the game's clock. The retries must still come due, as they are timed by unscaled time.
  engine.SetTimeScale(0);
  Seconds(60);
  // Failures take 0.5 s and the waits double from 1 s, so requests go out at about 0, 1.5, 4, 8.5,
  // 17 and 33.5 s, and the next would be near 66 s. That is 6 in the minute; the bounds allow one
  // either way.
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
    EXPECT_GE(net->RequestCount(k), 5) << rt::AdKindName(k);
    EXPECT_LE(net->RequestCount(k), 7) << rt::AdKindName(k);
    EXPECT_EQ(Live(k), 1) << rt::AdKindName(k);  // failed ones are released as they are replaced
  }
  net->SetFillRate(1);
  // The retry due near 66 s falls inside this wait, and so does its load.
  Seconds(61);
  EXPECT_TRUE(net->BannerVisible());
  EXPECT_TRUE(ads->interstitial->IsLoaded());
  EXPECT_TRUE(ads->rewardedAd->IsLoaded());
}

TEST_F(FacadeTest, TheRetryDelayDoublesUpToTwoMinutesAndStartsOverAfterASuccess) {
  net->SetFillRate(0);
  AdmobController* ads = LoadMenu();
  std::vector<double> delays;
  for (int i = 0; i < 8; ++i) {
    // Run until the failure comes back, then read when the retry is due.
    while (ads->interstitialRetryAt() < 0) Frames(1);
    // Read in the frame in which the failure arrived, before any of the delay has run off, which
    // is why so fine a tolerance holds below.
    delays.push_back(ads->interstitialRetryAt() - engine.unscaledTime());
    while (ads->interstitialRetryAt() >= 0) Frames(1);
  }
  // Each wait doubles the one before. After 64 would come 128, which the cap turns into 120.
  std::vector<double> expected{1, 2, 4, 8, 16, 32, 64, 120};
  ASSERT_EQ(delays.size(), expected.size());
  for (std::size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(delays[i], expected[i], 1e-6) << i;
  // The request in flight was decided while nothing filled; the next one, two minutes on, fills.
  net->SetFillRate(1);
  // Half a second for the pending failure, 120 s of waiting and half a second for the load that
  // fills: 121 s exactly.
  Seconds(121);
  ASSERT_TRUE(ads->interstitial->IsLoaded());
  // Makes the next interstitial request fail even though the network fills again.
  net->FailNext(AdKind::Interstitial, rt::AdErrorCode::NetworkError);
  ads->LoadInterstitial();
  Seconds(0.6);
  // The failure came at 0.5 s and this is read at 0.6 s, so 0.9 s of a 1 s delay remain. A delay
  // not reset by the success would be far longer. The tolerance is a little over one frame.
  EXPECT_NEAR(ads->interstitialRetryAt() - engine.unscaledTime(), 1 - 0.1, 0.02);
}

// An hour offline in accelerated time (frames of a tenth of a second): each kind asks at most
// 60 times, never more than once in a frame, the game's clock runs the whole hour, and once the
// network is back the first filled request of each kind brings its ad back.
TEST_F(FacadeTest, AnHourOfflineAsksAtMostSixtyTimesPerKindAndTheFirstFillBringsTheAdsBack) {
  net->SetOnline(false);
  AdmobController* ads = LoadMenu();
  const AdKind kinds[] = {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded};
  // The counter passed in sums the three kinds, so mostInAFrame covers them together and its bound
  // of 3 stands for one request per kind.
  const offlinehour::Hour hour = offlinehour::RunAnHour(engine, [&] {
    int n = 0;
    for (AdKind k : kinds) n += net->RequestCount(k);
    return n;
  });
  EXPECT_NEAR(hour.seconds, 3600, 0.01);
  EXPECT_LE(hour.mostInAFrame, 3);
  int asked[3];
  for (int i = 0; i < 3; ++i) {
    asked[i] = net->RequestCount(kinds[i]);
    // At the cap of 120 s an hour has room for about 30 requests, plus a few early ones with short
    // waits, so 60 is a roomy ceiling.
    EXPECT_LE(asked[i], 60) << rt::AdKindName(kinds[i]);
    EXPECT_GE(asked[i], 10) << rt::AdKindName(kinds[i]);  // still asking, not given up
  }
  EXPECT_FALSE(net->BannerVisible());

  net->SetOnline(true);
  // The last argument is a time limit that ends the wait if the ads do not come back; twice the
  // longest delay is well past when they should.
  const double waited = offlinehour::WaitUntil(
      engine, [&] { return net->BannerVisible() && ads->interstitial->IsLoaded() && ads->rewardedAd->IsLoaded(); },
      2 * AdmobController::kMaxRetryDelay);
  EXPECT_TRUE(net->BannerVisible());
  EXPECT_TRUE(ads->interstitial->IsLoaded());
  EXPECT_TRUE(ads->rewardedAd->IsLoaded());
  // Within the longest retry delay and the load, and with one request of each kind.
  EXPECT_LE(waited, AdmobController::kMaxRetryDelay + 0.5 + 0.2);
  // One more request per kind than at the end of the hour: the first that fills must be the last.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(net->RequestCount(kinds[i]), asked[i] + 1) << rt::AdKindName(kinds[i]);
}

TEST_F(FacadeTest, ADestroyedBannerIsNotBroughtBackByAPendingRetry) {
  // Set before the scene loads, so that it hits the banner request made at start-up.
  net->FailNext(AdKind::Banner);
  AdmobController* ads = LoadMenu();
  Seconds(0.6);
  // Zero or more means a retry is pending. Without this check the test could pass with no retry to
  // cancel.
  ASSERT_GE(ads->bannerRetryAt(), 0);
  ads->DestroyBanner();
  // The retry was due 1 s after the failure, so 5 s leaves it ample time to fire if destroying the
  // banner did not cancel it.
  Seconds(5);
  EXPECT_EQ(net->RequestCount(AdKind::Banner), 1);
  EXPECT_FALSE(net->BannerVisible());
}

// ---- The configuration record ----

TEST(AdmobIDSConfig, TheShippedFileGivesARecordOfWellFormedUnits) {
  rt::Log::SetEcho(false);
  rt::Engine engine;
  engine.SetAssetsDir(std::string(DINO_SOURCE_DIR) + "/assets");
  rt::GameHost::InstallServices(engine);
  auto* ids = engine.FindAsset<AdmobIDS>("AdmobIDS");
  ASSERT_NE(ids, nullptr);
  EXPECT_TRUE(ids->UseBanner);
  // Checks the form of the units alone, not whether a network knows them.
  for (const std::string* id : {&ids->BannerID, &ids->RectBannerID, &ids->InterstitialID, &ids->RewardedID})
    EXPECT_TRUE(rt::IsValidAdUnitId(*id)) << *id;
  for (const char* id :
       {AdmobController::BannerTestId, AdmobController::InterstitialTestId, AdmobController::RewardedTestId})
    EXPECT_TRUE(rt::IsValidAdUnitId(id)) << id;
}

TEST(AdmobIDSConfig, ABadRecordIsRefusedWithAMessageAndNotLoaded) {
  rt::Log::SetEcho(false);
  rt::Log::Clear();
  // The process id in the name keeps test processes running side by side out of each other's
  // directory.
  auto dir = std::filesystem::temp_directory_path() / ("dino-ads-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "config");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the engine reads it.
  std::ofstream(dir / "config" / "ads.json") << R"({ "assets": [
      { "type": "AdmobIDS", "name": "Good", "fields": { "UseBanner": false } },
      { "type": "AdmobIDS", "name": "Bad", "fields": { "UseBanner": "yes" } },
      { "type": "AdmobIDS", "name": "Typo", "fields": { "BanerID": "x" } } ] })";
  {
    // The engine lives in a block of its own, so it is gone before the directory is removed.
    rt::Engine engine;
    engine.SetAssetsDir(dir.string());
    rt::GameHost::InstallServices(engine);
    // A bad record must not take its neighbours down with it: the good one in the same file still
    // loads.
    ASSERT_NE(engine.FindAsset<AdmobIDS>("Good"), nullptr);
    EXPECT_FALSE(engine.FindAsset<AdmobIDS>("Good")->UseBanner);
    EXPECT_EQ(engine.FindAsset<AdmobIDS>("Bad"), nullptr);
    EXPECT_EQ(engine.FindAsset<AdmobIDS>("Typo"), nullptr);
    const std::string file = (dir / "config" / "ads.json").string();
    // The path in the message counts records from 0, so /assets/1 is the second one, "Bad".
    EXPECT_EQ(rt::Log::Count(file + ": /assets/1/fields/UseBanner: expected true or false"), 1);
    EXPECT_EQ(rt::Log::Count(file + ": /assets/2/fields/BanerID: unknown AdmobIDS field (BannerID, UseBanner, "
                                    "RectBannerID, InterstitialID, RewardedID)"),
              1);
  }
  std::filesystem::remove_all(dir);
}

TEST(FacadeWithoutAdService, RequestsAndShowsDoNothingAndSaySoOnce) {
  rt::Log::SetEcho(false);
  rt::Engine engine;  // no services at all
  engine.MakeCurrent();
  auto* ads = engine.CreateObject("Ads")->AddComponent<AdmobController>();
  // Cleared after the façade is made, so that the list compared at the end holds just what the
  // calls below write.
  rt::Log::Clear();
  // Three rounds of six calls, yet a single log line is expected: the message comes once, not per
  // call or per kind.
  for (int i = 0; i < 3; ++i) {
    ads->RequestBanner();
    ads->ShowRectBanner(0);
    ads->RequestInterstitial();
    ads->ShowInterstitial();
    ads->RequestRewardedAds();
    ads->ShowRewarded();
  }
  // A negative time means that no retry is pending.
  EXPECT_LT(ads->rewardedRetryAt(), 0);  // nothing failed, so nothing is retried
  EXPECT_EQ(rt::Log::Lines(), std::vector<std::string>{"no AdService: no ad is requested or shown"});
}

}  // namespace
