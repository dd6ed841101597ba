// The simulated ad network: request outcomes, delays, full-screen ads, and the hand-over of its
// events to ad objects at the start of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/ad_service.h"
#include "platform/adsdk/simulated_ad_network.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace {

// Sixteen digits, a slash and ten digits: the form that IsValidAdUnitId accepts in the table
// below. A load with it gets past the form check, so its outcome is left to the fill rate, a
// forced failure or the online switch.
constexpr const char* kUnit = "ca-app-pub-1234567890123456/1234567890";

// A network on its own, recording what it reports.
class NetworkTest : public ::testing::Test {
 protected:
  // The cases count with these two numbers: an answer half a second after each load, and a
  // rewarded ad ten seconds long. The sink appends at the moment the network reports, so a case
  // reads events straight after At or a call, with no engine and no frame between.
  void SetUp() override {
    rt::SimulatedNetworkSettings s;
    s.loadDelay = 0.5;
    s.rewardedLength = 10;
    net = std::make_unique<rt::SimulatedAdNetwork>(s);
    net->SetEventSink([this](const rt::AdEvent& e) { events.push_back(e); });
  }
  // Advances the network's clock to `t` seconds.
  void At(double t) { net->Update(t); }
  // Several ads report into the one list, so it is filtered by handle with the order kept.
  // Comparing the result with a whole vector therefore also catches an extra event or one out of
  // order.
  std::vector<rt::AdEventType> Types(rt::AdHandle h) const {
    std::vector<rt::AdEventType> out;
    for (auto& e : events)
      if (e.handle == h) out.push_back(e.type);
    return out;
  }
  // The pointer goes into events and is good only until the list next grows or is cleared, so use
  // it at once. It is null while the ad has reported nothing, which is why some cases assert on
  // Types before they follow it.
  const rt::AdEvent* Last(rt::AdHandle h) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->handle == h) return &*it;
    return nullptr;
  }
  // The wait is relative to now(), so this works at any point of a case. It moves the one clock of
  // the network, though: a rewarded ad already playing would run on by the same half second.
  rt::AdHandle LoadedFullScreen(bool rewarded) {
    rt::AdHandle h = rewarded ? net->CreateRewarded(kUnit) : net->CreateInterstitial(kUnit);
    net->Load(h, {});
    At(net->now() + 0.5);
    EXPECT_TRUE(net->IsLoaded(h));
    return h;
  }
  std::unique_ptr<rt::SimulatedAdNetwork> net;
  std::vector<rt::AdEvent> events;
};

using E = rt::AdEventType;

// Apart from the empty string, each refused id is the good one with a single change: a digit more
// or fewer, another separator, a letter among the digits, a trailing space or a different prefix.
// A failing row thus points at one rule.
TEST(AdUnitId, OnlyTheFormOfARealUnitPasses) {
  struct Case {
    const char* id;
    bool valid;
  } cases[] = {
      {"ca-app-pub-1234567890123456/1234567890", true},
      {"ca-app-pub-123456789012345/1234567890", false},    // 15-digit publisher
      {"ca-app-pub-12345678901234567/1234567890", false},  // 17-digit publisher
      {"ca-app-pub-1234567890123456/123456789", false},    // 9-digit unit
      {"ca-app-pub-1234567890123456~1234567890", false},   // an app id, not a unit
      {"ca-app-pub-12345678901234x6/1234567890", false},
      {"ca-app-pub-1234567890123456/1234567890 ", false},
      {"xx-app-pub-1234567890123456/1234567890", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::IsValidAdUnitId(c.id), c.valid) << '"' << c.id << '"';
}

// A refusal for the form travels like any other answer: nothing at 0.49 s, one event at 0.5 s. A
// caller can therefore rely on hearing back later, not inside Load.
TEST_F(NetworkTest, AMalformedUnitIsRefusedWithAnInvalidRequestAfterTheDelay) {
  rt::AdHandle h = net->CreateInterstitial("ca-app-pub-123/456");
  net->Load(h, {});
  At(0.49);
  EXPECT_TRUE(events.empty());
  At(0.5);
  // This has to be an ASSERT, because the lines after it follow the pointer from Last, which would
  // be null without an event.
  ASSERT_EQ(Types(h), std::vector<E>{E::FailedToLoad});
  EXPECT_EQ(Last(h)->error.code, rt::AdErrorCode::InvalidRequest);
  EXPECT_NE(Last(h)->error.message.find("ca-app-pub-123/456"), std::string::npos);
  EXPECT_FALSE(Last(h)->error.domain.empty());
  // The refused request still counts as a request.
  EXPECT_EQ(net->RequestCount(rt::AdKind::Interstitial), 1);
}

// Both ads come from CreateBanner, and the size decides the kind: a MediumRectangle counts as
// Rect. The failure is set for Rect while the banner is loaded first, so a failure that simply hit
// the next load would strike the wrong ad.
TEST_F(NetworkTest, FailuresOfEachKindCarryTheirCodeAndHitOnlyTheirKind) {
  for (auto code : {rt::AdErrorCode::NoFill, rt::AdErrorCode::NetworkError, rt::AdErrorCode::InvalidRequest,
                    rt::AdErrorCode::InternalError}) {
    events.clear();
    net->FailNext(rt::AdKind::Rect, code);
    rt::AdHandle banner = net->CreateBanner(kUnit, rt::AdSize::Banner(), rt::AdPosition::Top);
    rt::AdHandle rect = net->CreateBanner(kUnit, rt::AdSize::MediumRectangle(), rt::AdPosition::Center);
    net->Load(banner, {});
    net->Load(rect, {});
    At(net->now() + 0.5);
    EXPECT_EQ(Types(banner), std::vector<E>{E::Loaded}) << rt::AdErrorCodeName(code);
    ASSERT_EQ(Types(rect), std::vector<E>{E::FailedToLoad});
    EXPECT_EQ(Last(rect)->error.code, code);
    EXPECT_FALSE(Last(rect)->error.message.empty());
    // Only the next one: loading again fills.
    net->Load(rect, {});
    // The clock is never set back between rounds, hence the times relative to now(). Each round
    // takes one second: the first answers at 0.5 and 1.0, the second at 1.5 and 2.0.
    At(net->now() + 0.5);
    EXPECT_EQ(Last(rect)->type, E::Loaded);
    net->Destroy(banner);
    net->Destroy(rect);
  }
}

// At takes a time on the clock and not a step: the second load is asked for at 0.5, so its answer
// is due at 1.0. The same handle is loaded again, which shows that a failure does not spoil the
// ad.
TEST_F(NetworkTest, OfflineEveryRequestFailsWithANetworkErrorUntilBackOnline) {
  net->SetOnline(false);
  rt::AdHandle h = net->CreateRewarded(kUnit);
  net->Load(h, {});
  At(0.5);
  EXPECT_EQ(Last(h)->error.code, rt::AdErrorCode::NetworkError);
  net->SetOnline(true);
  net->Load(h, {});
  At(1.0);
  EXPECT_EQ(Last(h)->type, E::Loaded);
}

TEST_F(NetworkTest, FillIsDrawnFromTheSeedSoRunsRepeat) {
  // Runs 200 loads of one ad on a network of its own and writes one letter per event, F for a fill
  // and - for anything else. With no delay each Update answers the load just before it. The
  // comparisons with strings of 200 letters further down also prove that no load went unanswered
  // or was answered twice.
  auto outcomes = [](std::uint64_t seed, double rate) {
    rt::SimulatedNetworkSettings s;
    s.seed = seed;
    s.fillRate = rate;
    s.loadDelay = 0;
    rt::SimulatedAdNetwork n(s);
    std::string out;
    n.SetEventSink([&](const rt::AdEvent& e) { out += e.type == E::Loaded ? 'F' : '-'; });
    rt::AdHandle h = n.CreateInterstitial(kUnit);
    for (int i = 0; i < 200; ++i) {
      n.Load(h, {});
      n.Update(i + 1);
    }
    return out;
  };
  std::string a = outcomes(7, 0.5);
  EXPECT_EQ(a, outcomes(7, 0.5));
  // Another seed must give another sequence; without this a network that ignored its seed would
  // pass the line above.
  EXPECT_NE(a, outcomes(8, 0.5));
  long filled = std::count(a.begin(), a.end(), 'F');
  // At a rate of 0.5 about 100 of 200 loads fill, with a standard deviation near 7 for independent
  // draws, so the bounds lie some four deviations out. The seed is fixed, so this cannot pass on
  // one run and fail on the next.
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
  // The two ends of the rate must be exact: at 0 no draw may fill, and at 1 none may fail.
  EXPECT_EQ(outcomes(7, 0.0), std::string(200, '-'));
  EXPECT_EQ(outcomes(7, 1.0), std::string(200, 'F'));
}

TEST_F(NetworkTest, AnInterstitialStaysOpenUntilClosedAndIsUsedUp) {
  rt::AdHandle early = net->CreateInterstitial(kUnit);
  net->Show(early);  // not loaded: nothing opens
  EXPECT_FALSE(net->ShowingKind());
  rt::AdHandle h = LoadedFullScreen(false);
  net->Show(h);
  EXPECT_EQ(net->ShowingKind(), rt::AdKind::Interstitial);
  EXPECT_EQ(net->ShownCount(rt::AdKind::Interstitial), 1);
  // An hour on the clock, to show that an interstitial has no length of its own. Unlike a rewarded
  // ad, it does not end because time passes.
  At(3600);
  EXPECT_EQ(net->ShowingKind(), rt::AdKind::Interstitial);
  // A second full-screen ad does not open over the first.
  rt::AdHandle other = LoadedFullScreen(true);
  // Loading under an open ad is allowed, as the check inside LoadedFullScreen proves; it is the
  // show that is turned away, without counting as shown.
  net->Show(other);
  EXPECT_EQ(net->ShownCount(rt::AdKind::Rewarded), 0);
  EXPECT_TRUE(net->CloseFullScreen());
  EXPECT_EQ(Types(h), (std::vector<E>{E::Loaded, E::Opening, E::Closed}));
  // A show uses up the load, so the same ad has to be loaded again before it can open again.
  EXPECT_FALSE(net->IsLoaded(h));
  EXPECT_FALSE(net->CloseFullScreen());
}

TEST_F(NetworkTest, ARewardedAdPaysOnlyWhenWatchedToItsEnd) {
  rt::AdHandle played = LoadedFullScreen(true);
  net->Show(played);
  At(net->now() + 9.9);
  EXPECT_EQ(net->ShowingKind(), rt::AdKind::Rewarded);
  // 9.9 of the 10 seconds have passed, so 0.1 is left. The comparison allows a tiny error because
  // these decimals have no exact binary form.
  EXPECT_NEAR(net->RewardedRemaining(), 0.1, 1e-9);
  At(net->now() + 0.1);
  EXPECT_EQ(Types(played), (std::vector<E>{E::Loaded, E::Opening, E::EarnedReward, E::Closed}));
  // The reward comes with EarnedReward, which is next to last because Closed follows it. The
  // amount of 10 is the default reward of the settings and has nothing to do with the ten seconds
  // set in SetUp.
  EXPECT_EQ(events[events.size() - 2].reward.type, "coins");
  EXPECT_EQ(events[events.size() - 2].reward.amount, 10);

  rt::AdHandle skipped = LoadedFullScreen(true);
  net->Show(skipped);
  // Each ad below has to be closed before the next one is shown, since a second full-screen ad
  // does not open over the first. Skipping and closing early pay nothing, while FinishRewarded
  // gives the same events as playing to the end.
  EXPECT_TRUE(net->SkipRewarded());
  rt::AdHandle closed = LoadedFullScreen(true);
  net->Show(closed);
  EXPECT_TRUE(net->CloseFullScreen());
  rt::AdHandle finished = LoadedFullScreen(true);
  net->Show(finished);
  EXPECT_TRUE(net->FinishRewarded());
  EXPECT_EQ(Types(skipped), (std::vector<E>{E::Loaded, E::Opening, E::Closed}));
  EXPECT_EQ(Types(closed), (std::vector<E>{E::Loaded, E::Opening, E::Closed}));
  EXPECT_EQ(Types(finished), (std::vector<E>{E::Loaded, E::Opening, E::EarnedReward, E::Closed}));
  EXPECT_FALSE(net->FinishRewarded());
}

TEST_F(NetworkTest, BannersShowOnceLoadedUnlessHiddenAndSayWhere) {
  rt::AdHandle banner = net->CreateBanner(kUnit, rt::AdSize::Banner(), rt::AdPosition::Bottom);
  rt::AdHandle hiddenRect = net->CreateBanner(kUnit, rt::AdSize::MediumRectangle(), rt::AdPosition::TopLeft);
  rt::AdHandle rect = net->CreateBanner(kUnit, rt::AdSize::MediumRectangle(), rt::AdPosition::BottomRight);
  // Hiding comes before the load here, so the wish to stay hidden must be remembered until the
  // answer arrives; otherwise two rects would be visible at 0.5 s.
  net->Hide(hiddenRect);
  for (auto h : {banner, hiddenRect, rect}) net->Load(h, {});
  EXPECT_FALSE(net->BannerVisible());
  At(0.5);
  EXPECT_TRUE(net->BannerVisible());
  EXPECT_EQ(net->VisibleCount(rt::AdKind::Rect), 1);
  // The position is that of the visible rect, although the hidden one was created first.
  EXPECT_EQ(net->RectPosition(), rt::AdPosition::BottomRight);
  net->Hide(banner);
  EXPECT_FALSE(net->BannerVisible());
  net->Show(banner);
  net->Show(banner);  // already on screen: no second impression
  // One impression when the load was answered and one for the Show after Hide make two; the
  // repeated Show adds none.
  EXPECT_EQ(net->ShownCount(rt::AdKind::Banner), 2);
  net->Destroy(rect);
  // This rect was loaded while hidden, so showing it needs no new load and no wait.
  net->Show(hiddenRect);
  EXPECT_EQ(net->RectPosition(), rt::AdPosition::TopLeft);
  EXPECT_EQ(net->Ads().size(), 2u);
}

// ---- Through the ad service of an engine ----

class AdServiceTest : public ::testing::Test {
 protected:
  // With the load delay at zero, what still separates a call from its event is the hand-over at
  // the frame, which is what these cases are about.
  void SetUp() override {
    rt::Log::SetEcho(false);
    ads = engine.AddService<rt::AdService>(engine);
    net = ads->simulated();
    net->SetLoadDelay(0);
  }
  rt::Engine engine;
  rt::AdService* ads = nullptr;
  rt::SimulatedAdNetwork* net = nullptr;
};

TEST_F(AdServiceTest, EventsReachAdObjectsOnlyAtTheStartOfAFrame) {
  auto ad = ads->CreateInterstitial(kUnit);
  int loaded = 0;
  ad->OnAdLoaded.Add([&](rt::InterstitialAd* sender, const rt::AdEventArgs&) {
    EXPECT_EQ(sender, ad.get());
    ++loaded;
  });
  ad->LoadAd({});
  EXPECT_EQ(loaded, 0);  // even with no delay, not inside the call
  engine.Frame(1.0f / 60);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(ad->IsLoaded());
}

// The first load is made and then abandoned, and the later calls go to an ad that no longer has a
// place in the network. The handler stays attached throughout, so it would count an event that
// slipped through.
TEST_F(AdServiceTest, ADestroyedAdIgnoresEveryLaterCallAndHearsNothingMore) {
  auto banner = ads->CreateBanner(kUnit, rt::AdSize::Banner(), rt::AdPosition::Top);
  int heard = 0;
  banner->OnAdLoaded.Add([&](rt::BannerView*, const rt::AdEventArgs&) { ++heard; });
  banner->LoadAd({});
  banner->Destroy();  // its pending load is dropped with it
  banner->LoadAd({});
  banner->Show();
  banner->Hide();
  banner->Destroy();
  engine.Frame(1.0f / 60);
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(banner->destroyed());
  // The one request is the load made before Destroy; the later LoadAd did not reach the network.
  EXPECT_EQ(net->RequestCount(rt::AdKind::Banner), 1);
  EXPECT_TRUE(net->Ads().empty());
  auto inter = ads->CreateInterstitial(kUnit);
  inter->Destroy();
  EXPECT_FALSE(inter->IsLoaded());
}

// The lambda holds the shared pointer by reference, so resetting it there gives up the case's own
// hold while the event is being delivered. The service has to keep the ad alive for the length of
// that call, or the second look at sender would read freed memory.
TEST_F(AdServiceTest, AReleasedAdIsFreedInTheNetworkEvenFromItsOwnHandler) {
  auto ad = ads->CreateRewarded(kUnit);
  int failures = 0;
  // The handler drops the last hold on its own sender, as the game's façade does on a retry.
  ad->OnAdLoaded.Add([&](rt::RewardedAd* sender, const rt::AdEventArgs&) {
    EXPECT_EQ(sender->adUnitId(), kUnit);
    ad.reset();
    EXPECT_EQ(sender->adUnitId(), kUnit);  // still alive until the handler returns
  });
  ad->OnAdFailedToLoad.Add([&](rt::RewardedAd*, const rt::AdError&) { ++failures; });
  ad->LoadAd({});
  engine.Frame(1.0f / 60);
  EXPECT_EQ(ad, nullptr);
  // Nobody called Destroy: letting go of the last pointer is enough to remove the ad from the
  // network. The failure count below shows that this is not reported as a failed load.
  EXPECT_TRUE(net->Ads().empty());
  EXPECT_EQ(failures, 0);
}

TEST_F(AdServiceTest, TheNetworkRunsOnTheUnscaledClock) {
  net->SetLoadDelay(1);
  // A scale of zero stands for a paused game, where a load running on scaled time would never be
  // answered.
  engine.SetTimeScale(0);
  auto ad = ads->CreateInterstitial(kUnit);
  engine.Frame(0.05f);
  ad->LoadAd({});
  // The load is asked for after one frame, with a delay of 1 s. Nineteen frames of 0.05 s make
  // 0.95 s, still too early, and the twentieth completes the second.
  for (int i = 0; i < 19; ++i) engine.Frame(0.05f);
  EXPECT_FALSE(ad->IsLoaded());
  engine.Frame(0.05f);
  EXPECT_TRUE(ad->IsLoaded());
}

// ---- The configuration file ----

TEST(AdConfig, ReadsTheNetworkSettingsAndRecords) {
  rt::AdConfigFile f;
  std::string error;
  ASSERT_TRUE(rt::ParseAdConfig(R"({
    "network": { "seed": 9, "fillRate": 0.25, "loadDelay": 2, "rewardedLength": 5, "closeAfter": 4, "online": false,
                 "reward": { "type": "gems", "amount": 2.5 } },
    "assets": [ { "type": "AdmobIDS", "name": "Ids", "fields": { "UseBanner": false, "BannerID": "x", "n": 3 } } ]
  })",
                                "ads.json", &f, &error))
      << error;
  EXPECT_EQ(f.network.seed, 9u);
  EXPECT_EQ(f.network.fillRate, 0.25);
  EXPECT_EQ(f.network.loadDelay, 2);
  EXPECT_EQ(f.network.rewardedLength, 5);
  EXPECT_EQ(f.network.closeAfter, 4);
  EXPECT_FALSE(f.network.online);
  EXPECT_EQ(f.network.reward.type, "gems");
  EXPECT_EQ(f.network.reward.amount, 2.5);
  ASSERT_EQ(f.assets.size(), 1u);
  EXPECT_EQ(f.assets[0].name, "Ids");
  // The fields keep the order of the file. Sorted by key, BannerID would come before UseBanner,
  // and the lookups by index below would get the wrong types.
  ASSERT_EQ(f.assets[0].fields.size(), 3u);
  EXPECT_EQ(std::get<bool>(f.assets[0].fields[0].value), false);
  EXPECT_EQ(std::get<std::string>(f.assets[0].fields[1].value), "x");
  // Whole numbers are read as double too, so asking the variant for an integer type would not
  // work.
  EXPECT_EQ(std::get<double>(f.assets[0].fields[2].value), 3);
  // Each field remembers its file and its path in the document, with array positions counted from
  // 0, so a later complaint about its value can say where it stands.
  EXPECT_EQ(f.assets[0].fields[2].where, "ads.json: /assets/0/fields/n");
}

// Messages are compared in full, so changing their wording, the list of expected keys or the way a
// value is quoted means changing this table. In the first row the text is 13 characters long and
// the error is reported at column 14, just past its end.
TEST(AdConfig, RefusesABadFileNamingWhere) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"{ \"network\": ",
       "ads.json: line 1, column 14: invalid JSON: syntax error while parsing value - unexpected end "
       "of input; expected '[', '{', or a literal"},
      {"[]", "ads.json: (document): expected an object with network and assets, got an empty array"},
      {"{ \"netwrk\": {} }",
       "ads.json: /netwrk: unknown top-level key \"netwrk\" (expected network, assets, video, videoNetwork)"},
      {"{ \"network\": { \"fillRate\": 1.5 } }",
       "ads.json: /network/fillRate: expected a number from 0 to 1, got number 1.5"},
      {"{ \"network\": { \"loadDelay\": \"1\" } }",
       "ads.json: /network/loadDelay: expected a number from 0 to 3600, got string \"1\""},
      {"{ \"network\": { \"closeAfter\": -2 } }",
       "ads.json: /network/closeAfter: expected a number from 0 to 3600, got number -2"},
      {"{ \"network\": { \"seed\": -1 } }",
       "ads.json: /network/seed: expected a whole number of 0 or more, got number -1"},
      {"{ \"network\": { \"reward\": { \"type\": \"x\" } } }",
       "ads.json: /network/reward: a reward needs an \"amount\""},
      {"{ \"network\": { \"online\": true, \"online\": false } }",
       "ads.json: /network/online: duplicate key \"online\""},
      {"{ \"assets\": {} }", "ads.json: /assets: expected an array of records, got an object"},
      {"{ \"assets\": [ { \"type\": \"AdmobIDS\" } ] }", "ads.json: /assets/0: a record needs a \"name\""},
      {"{ \"assets\": [ { \"type\": \"A\", \"name\": \"B\", \"fields\": { \"x\": [] } } ] }",
       "ads.json: /assets/0/fields/x: expected a bool, a number or a string, got an empty array"},
  };
  for (const Case& c : cases) {
    rt::AdConfigFile f;
    std::string error;
    EXPECT_FALSE(rt::ParseAdConfig(c.text, "ads.json", &f, &error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
  }
  std::string error;
  rt::AdConfigFile f;
  // A file that cannot be read is named by the path as given, with no place inside it, since there
  // is no document to point into.
  EXPECT_FALSE(rt::ReadAdConfigFile("no/such/ads.json", &f, &error));
  EXPECT_EQ(error, "no/such/ads.json: cannot read the file");
}

}  // namespace
