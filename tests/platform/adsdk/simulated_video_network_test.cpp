// The simulated video network and the video ad service: outcomes of initialisations, loads and
// shows, the player's skip and the rest, the hand-over to each call's own listener at the start
// of a frame, and the video part of the ads configuration file.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsdk/simulated_video_network.h"
#include "platform/adsdk/video_ad_service.h"
#include "platform/core/runtime.h"
#include "platform/host/game_host.h"

namespace {

using T = rt::VideoAdEventType;
using State = rt::TarvoAdsShowCompletionState;
using Action = rt::SimulatedVideoNetwork::PlayerAction;

class VideoNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override { Make({}); }
  // Puts a new network in place of the old one, with its clock at zero and nothing initialised or
  // loaded, so the rows of a table cannot affect each other. The account holds the game's own
  // identifiers. Left empty, it lets the cases load placements such as "p" or "video"; filled in,
  // it makes the network refuse a placement it does not list.
  void Make(rt::VideoAdIds account) {
    rt::SimulatedVideoSettings s;
    s.delay = 0.5;
    s.videoLength = 10;
    s.skipAfter = 3;
    net = std::make_unique<rt::SimulatedVideoNetwork>(s, std::move(account));
    events.clear();
    net->SetEventSink([this](const rt::VideoAdEvent& e) { events.push_back(e); });
  }
  void At(double t) { net->Update(t); }
  // Clears the events at the end so that a case can go straight on to Only(), which expects a
  // single event. Request 100 here and 101 in Loaded differ from the numbers the cases use
  // themselves.
  void Initialised() {
    net->Initialize(100, "1234567", false);
    At(net->now() + 0.5);
    ASSERT_TRUE(net->IsInitialized());
    events.clear();
  }
  // Needs an initialised network, because a load before that is refused at once. It leaves the
  // video ready and the list empty.
  void Loaded(const std::string& placement) {
    net->Load(101, placement);
    At(net->now() + 0.5);
    ASSERT_TRUE(net->IsLoaded(placement));
    events.clear();
  }
  // Fails the test unless there is exactly one event. With none it returns an empty event, because
  // back() on an empty vector is undefined and would bring down the whole run. The reference
  // points into events, so it does not outlive the next clear or push.
  const rt::VideoAdEvent& Only() {
    EXPECT_EQ(events.size(), 1u);
    static const rt::VideoAdEvent none;
    return events.empty() ? none : events.back();
  }
  std::unique_ptr<rt::SimulatedVideoNetwork> net;
  std::vector<rt::VideoAdEvent> events;
};

// The loops go over the numeric values of each enum, so an added kind needs its upper bound raised
// here. The literal names below pin the spelling, which a round trip alone would not: two
// functions sharing the same wrong name would still agree.
TEST(VideoAdNames, EveryKindHasTheNameTheSdkReportsAndReadsBack) {
  for (int i = 0; i <= 2; ++i) {
    auto e = static_cast<rt::TarvoAdsInitializationError>(i), back = e;
    EXPECT_TRUE(rt::ErrorFromName(rt::ErrorName(e), &back) && back == e) << i;
  }
  for (int i = 0; i <= 4; ++i) {
    auto e = static_cast<rt::TarvoAdsLoadError>(i), back = e;
    EXPECT_TRUE(rt::ErrorFromName(rt::ErrorName(e), &back) && back == e) << i;
  }
  for (int i = 0; i <= 6; ++i) {
    auto e = static_cast<rt::TarvoAdsShowError>(i), back = e;
    EXPECT_TRUE(rt::ErrorFromName(rt::ErrorName(e), &back) && back == e) << i;
  }
  EXPECT_STREQ(rt::ErrorName(rt::TarvoAdsLoadError::NoFill), "NO_FILL");
  EXPECT_STREQ(rt::ErrorName(rt::TarvoAdsShowError::NotReady), "NOT_READY");
  EXPECT_STREQ(rt::CompletionName(State::Skipped), "SKIPPED");
  rt::TarvoAdsLoadError e;
  // Names are matched with their case.
  EXPECT_FALSE(rt::ErrorFromName("no_fill", &e));
}

TEST(VideoAdIdentifiers, AGameIsSevenDigitsAndAPlacementAShortWord) {
  EXPECT_TRUE(rt::IsValidVideoGameId("0123456"));
  // The last entry is seven full-width digits. Each takes three bytes in UTF-8, 21 in all, and
  // none is an ASCII digit, so neither a byte count nor a loose notion of a digit may let it
  // through.
  for (const char* bad : {"", "123456", "12345678", "12345a7", " 123456", "１２３４５６７"})
    EXPECT_FALSE(rt::IsValidVideoGameId(bad)) << bad;
  EXPECT_TRUE(rt::IsValidVideoPlacementId("rewardedVideo"));
  EXPECT_TRUE(rt::IsValidVideoPlacementId("Video_2"));
  // The last word has 26 letters and 7 digits, 33 characters, one more than the 32 allowed.
  for (const char* bad : {"", "rewarded video", "video-1", "abcdefghijklmnopqrstuvwxyz0123456"})
    EXPECT_FALSE(rt::IsValidVideoPlacementId(bad)) << bad;
}

// Every outcome, even the refusal of a malformed id, arrives after the delay of 0.5 s and carries
// the number of its request. In the second row a forced InternalError is waiting, yet the wrong id
// wins.
TEST_F(VideoNetworkTest, InitialisationFailsForAWrongIdForcedFailuresAndOfflineAfterTheDelay) {
  using E = rt::TarvoAdsInitializationError;
  struct Case {
    const char* gameId;
    bool online;
    std::optional<E> forced;
    std::optional<E> error;  // none: completes
  } cases[] = {
      {"1234567", true, std::nullopt, std::nullopt},
      {"123456", true, E::InternalError, E::InvalidArgument},  // the form is checked first
      {"1234567", true, E::InternalError, E::InternalError},
      {"1234567", false, std::nullopt, E::NetworkError},
  };
  for (const Case& c : cases) {
    Make({});
    net->SetOnline(c.online);
    if (c.forced) net->FailNextInit(*c.forced);
    net->Initialize(7, c.gameId, false);
    At(0.49);
    EXPECT_TRUE(events.empty()) << c.gameId;
    At(0.5);
    const rt::VideoAdEvent& e = Only();
    EXPECT_EQ(e.request, 7u);
    EXPECT_EQ(e.type, c.error ? T::InitFailed : T::InitComplete) << c.gameId;
    if (c.error) {
      EXPECT_EQ(e.initError, *c.error) << c.gameId;
    }
    EXPECT_EQ(net->IsInitialized(), !c.error);
  }
}

TEST_F(VideoNetworkTest, CallsWhileInitialisingShareItsOutcomeAndLaterOnesCompleteAtOnce) {
  // A single failure is forced for two calls. If the second call began an attempt of its own, it
  // would find no forced failure left and complete; both failing shows that they wait for the same
  // attempt, even though their game ids differ.
  net->FailNextInit(rt::TarvoAdsInitializationError::InternalError);
  net->Initialize(1, "1234567", false);
  net->Initialize(2, "7654321", false);
  At(0.5);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, T::InitFailed);
  EXPECT_EQ(events[1].type, T::InitFailed);
  // A failed one starts afresh when asked again.
  events.clear();
  // Asked for at 0.5, so the answer is due at 1.0.
  net->Initialize(3, "1234567", false);
  At(1.0);
  EXPECT_EQ(Only().type, T::InitComplete);
  events.clear();
  // No At follows: the event reaches the sink inside the call itself.
  net->Initialize(4, "1234567", false);
  EXPECT_EQ(Only().type, T::InitComplete);  // no delay once initialised
  EXPECT_EQ(Only().request, 4u);
}

// The rows pin the order of the checks: initialisation, then the placement, then a forced failure,
// then the connection. For example, "two words" with a forced NoFill still gives InvalidArgument,
// and offline with a forced InternalError gives InternalError, not Timeout.
TEST_F(VideoNetworkTest, LoadOutcomesInTheirOrderOfChecks) {
  using E = rt::TarvoAdsLoadError;
  // Before initialisation, at once.
  net->Load(5, "rewardedVideo");
  EXPECT_EQ(Only().loadError, E::NotInitialized);
  EXPECT_EQ(Only().placement, "rewardedVideo");
  struct Case {
    const char* placement;
    bool online;
    double fill;
    bool testMode;
    std::optional<E> forced;
    std::optional<E> error;
    // Refusals for the placement come inside Load, while the others wait out the delay like a real
    // answer. The loop checks that nothing arrives early for those.
    bool atOnce;
  } cases[] = {
      {"rewardedVideo", true, 1, false, std::nullopt, std::nullopt, false},
      {"bonus", true, 1, false, std::nullopt, E::InvalidArgument, true},  // not a placement of the game
      {"two words", true, 1, false, E::NoFill, E::InvalidArgument, true},
      {"rewardedVideo", false, 1, false, E::InternalError, E::InternalError, false},
      {"rewardedVideo", false, 1, false, std::nullopt, E::Timeout, false},
      {"rewardedVideo", true, 0, false, std::nullopt, E::NoFill, false},
      {"rewardedVideo", true, 0, true, std::nullopt, std::nullopt, false},  // test ads always fill
  };
  for (const Case& c : cases) {
    // The account names two placements here, so "bonus", though well formed, is not one of them.
    Make({"1234567", "rewardedVideo", "video"});
    net->Initialize(1, "1234567", c.testMode);
    At(0.5);
    events.clear();
    net->SetOnline(c.online);
    net->SetFillRate(c.fill);
    if (c.forced) net->FailNextLoad(*c.forced);
    net->Load(9, c.placement);
    if (!c.atOnce) {
      EXPECT_TRUE(events.empty()) << c.placement;
      // Initialisation took the clock to 0.5, so a load made then is answered at 1.0.
      At(1.0);
    }
    const rt::VideoAdEvent& e = Only();
    EXPECT_EQ(e.type, c.error ? T::LoadFailed : T::Loaded) << c.placement;
    if (c.error) {
      EXPECT_EQ(e.loadError, *c.error) << c.placement << " " << e.message;
    }
    EXPECT_EQ(net->IsLoaded(c.placement), !c.error);
  }
}

// A show is answered inside the call, so this case never waits for an answer to one. The steps
// build on each other: one loaded video is kept through two failed shows and then spent by the one
// that starts.
TEST_F(VideoNetworkTest, ShowOutcomesInTheirOrderOfChecks) {
  using E = rt::TarvoAdsShowError;
  net->Show(1, "rewardedVideo");
  EXPECT_EQ(Only().showError, E::NotInitialized);
  Make({"1234567", "rewardedVideo", "video"});
  Initialised();
  // Returns a copy of the event, because auto drops the reference that Only() gives back. The copy
  // stays valid when the next call clears the list.
  auto show = [&](const char* placement) {
    events.clear();
    net->Show(2, placement);
    return Only();
  };
  EXPECT_EQ(show("rewardedVideo").showError, E::NotReady);
  EXPECT_EQ(show("bonus").showError, E::InvalidArgument);
  EXPECT_EQ(show("bonus").message, "The placement \"bonus\" is not a placement of this game.");
  Loaded("rewardedVideo");
  net->SetOnline(false);
  EXPECT_EQ(show("rewardedVideo").showError, E::NoConnection);
  net->SetOnline(true);
  net->FailNextShow(E::VideoPlayerError);
  // The forced failure is used up by this show, so the same call two lines down starts the video.
  EXPECT_EQ(show("rewardedVideo").showError, E::VideoPlayerError);
  EXPECT_TRUE(net->IsLoaded("rewardedVideo"));  // a failed show keeps the video
  EXPECT_EQ(show("rewardedVideo").type, T::ShowStart);
  EXPECT_FALSE(net->IsLoaded("rewardedVideo"));  // used up
  // "video" was never loaded, yet the answer is AlreadyShowing and not NotReady: a playing video
  // is checked for before readiness.
  EXPECT_EQ(show("video").showError, E::AlreadyShowing);
  EXPECT_EQ(net->Playing(), "rewardedVideo");
  // Failed shows are not counted, only the one that started.
  EXPECT_EQ(net->Shown("rewardedVideo"), 1);
}

// The rows share one network. Each ends with its video over, either by the player's action or by
// playing out, so the next row can load and show the same placement. Times are taken from the
// start of each show because the clock runs on.
TEST_F(VideoNetworkTest, AVideoPlaysItsLengthAndThePlayerSkipsOnlyOnceAllowed) {
  Initialised();
  struct Case {
    // A pointer to a member function, so that one loop can try each of the player's actions.
    Action (rt::SimulatedVideoNetwork::*act)();
    double at;  // seconds into the video
    Action result;
    std::optional<State> ends;
  } cases[] = {
      {&rt::SimulatedVideoNetwork::Skip, 1, Action::TooEarly, std::nullopt},
      {&rt::SimulatedVideoNetwork::Skip, 3, Action::Done, State::Skipped},
      {&rt::SimulatedVideoNetwork::Finish, 1, Action::Done, State::Completed},
      {&rt::SimulatedVideoNetwork::Interrupt, 1, Action::Done, State::Unknown},
      {&rt::SimulatedVideoNetwork::Click, 1, Action::Done, std::nullopt},
  };
  for (const Case& c : cases) {
    Loaded("video");
    net->Show(3, "video");
    double start = net->now();
    At(start + c.at);
    events.clear();
    EXPECT_EQ((net.get()->*c.act)(), c.result) << c.at;
    if (c.ends) {
      EXPECT_EQ(Only().type, T::ShowComplete);
      EXPECT_EQ(Only().completion, *c.ends);
      EXPECT_EQ(net->Playing(), std::nullopt);
      continue;
    }
    EXPECT_EQ(net->Playing(), "video");
    // The rows that get here, the early skip and the click, both act at 1 s, so 9 of the 10
    // seconds remain. Neither stops the video or changes when it ends.
    EXPECT_EQ(net->Remaining(), 10 - c.at);
    EXPECT_EQ(events.size(), c.result == Action::TooEarly ? 0u : 1u);  // a click is reported
    At(start + 9.9);
    EXPECT_EQ(net->Playing(), "video");
    events.clear();
    At(start + 10);  // played to its end
    EXPECT_EQ(Only().completion, State::Completed);
    // The completion carries the number given to Show, which is how it can be matched to its
    // caller long after the call.
    EXPECT_EQ(Only().request, 3u);
  }
  EXPECT_EQ(net->Finish(), Action::NothingPlaying);
  EXPECT_EQ(net->Skip(), Action::NothingPlaying);
}

TEST_F(VideoNetworkTest, FillIsDrawnFromTheSeedSoRunsRepeat) {
  auto run = [&](std::uint64_t seed) {
    Make({});
    // The seed and the rate are set on a new network before its first load, so two runs with the
    // same seed draw from the same start.
    net->Seed(seed);
    net->SetFillRate(0.5);
    Initialised();
    std::string outcomes;
    for (int i = 0; i < 40; ++i) {
      events.clear();
      net->Load(1, "p");
      At(net->now() + 0.5);
      // Each round clears the list and waits out one delay, so back() is the answer to the load
      // just made.
      outcomes += events.back().type == T::Loaded ? '1' : '0';
    }
    return outcomes;
  };
  std::string a = run(7);
  EXPECT_EQ(a, run(7));
  EXPECT_NE(a, run(8));
  // Both outcomes must occur. A network that always filled would also repeat itself, and the
  // comparison of equal seeds would then prove nothing.
  EXPECT_NE(a.find('0'), std::string::npos);
  EXPECT_NE(a.find('1'), std::string::npos);
}

// ---------------------------------------------------------------- the service and its listeners

struct Listener : rt::TarvoAdsInitializationListener, rt::TarvoAdsLoadListener, rt::TarvoAdsShowListener {
  // One line per callback, in the order heard, with the name of an error but not its message. The
  // cases can compare whole lists without depending on the wording of the messages.
  std::vector<std::string> heard;
  void OnInitializationComplete() override { heard.push_back("init"); }
  void OnInitializationFailed(rt::TarvoAdsInitializationError e, const std::string&) override {
    heard.push_back(std::string("init failed ") + rt::ErrorName(e));
  }
  void OnTarvoAdsAdLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
  void OnTarvoAdsFailedToLoad(const std::string& p, rt::TarvoAdsLoadError e, const std::string&) override {
    heard.push_back("load failed " + p + " " + rt::ErrorName(e));
  }
  void OnTarvoAdsShowFailure(const std::string& p, rt::TarvoAdsShowError e, const std::string&) override {
    heard.push_back("show failed " + p + " " + rt::ErrorName(e));
  }
  void OnTarvoAdsShowStart(const std::string& p) override { heard.push_back("start " + p); }
  void OnTarvoAdsShowClick(const std::string& p) override { heard.push_back("click " + p); }
  void OnTarvoAdsShowComplete(const std::string& p, State s) override {
    heard.push_back("complete " + p + " " + rt::CompletionName(s));
  }
};

class VideoServiceTest : public ::testing::Test {
 protected:
  // The services are installed as the game installs them, and the calls then go through the static
  // TarvoAds functions. A video of 2 s keeps the run to its end at about 120 frames.
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::GameHost::InstallServices(engine);
    service = engine.GetService<rt::VideoAdService>();
    net = service->simulated();
    net->SetDelay(0.5);
    net->SetVideoLength(2);
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest whole frame where a bare cast would cut off: 0.5 s gives 30
    // frames and 2 s gives 120.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Frame(1.0f / 60);
  }
  rt::Engine engine;
  rt::VideoAdService* service = nullptr;
  rt::SimulatedVideoNetwork* net = nullptr;
};

TEST_F(VideoServiceTest, EachCallIsHeardByItsOwnListenerAtTheStartOfAFrame) {
  Listener a, b;
  rt::TarvoAds::Initialize("1234567", false, &a);
  rt::TarvoAds::Load("p", &b);  // before initialisation: refused at once, heard next frame
  EXPECT_TRUE(b.heard.empty());
  Seconds(0.5);
  // One frame more, because events are handed over at the start of a frame and an answer may fall
  // due on the last of the thirty.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(a.heard, std::vector<std::string>{"init"});
  EXPECT_EQ(b.heard, std::vector<std::string>{"load failed p NOT_INITIALIZED"});
  EXPECT_TRUE(rt::TarvoAds::isInitialized());
  rt::TarvoAds::Load("p", &a);
  // The load still takes place without a listener, and its answer goes nowhere. It must not be
  // given to the listener of an earlier call.
  rt::TarvoAds::Load("q");  // nobody listens
  Seconds(0.5);
  engine.Frame(1.0f / 60);
  rt::TarvoAds::Show("p", &b);
  rt::TarvoAds::Show("q", &a);  // refused: a video plays
  engine.Frame(1.0f / 60);
  // Clicked after the frame in which the show was answered, so "start p" is heard before "click
  // p".
  net->Click();
  Seconds(2);
  EXPECT_EQ(a.heard, (std::vector<std::string>{"init", "loaded p", "show failed q ALREADY_SHOWING"}));
  EXPECT_EQ(b.heard,
            (std::vector<std::string>{"load failed p NOT_INITIALIZED", "start p", "click p", "complete p COMPLETED"}));
  // A listener is let go once its call has had its final answer, whether that was a refusal or,
  // for a show, the completion. A count above zero here would mean that entries pile up over a
  // session.
  EXPECT_EQ(service->pendingListeners(), 0);
}

TEST_F(VideoServiceTest, AListenerGoneBeforeItsAnswerIsNeverCalled) {
  auto gone = std::make_unique<Listener>();
  Listener stays;
  rt::TarvoAds::Initialize("1234567", false, gone.get());
  // Both calls wait for the same initialisation, so the answer goes out while one of its two
  // listeners no longer exists. The other must still be told, and the entry of the lost one must
  // not linger.
  rt::TarvoAds::Initialize("1234567", false, &stays);
  gone.reset();  // under ASan a call to it would be a use after free
  Seconds(1);
  EXPECT_EQ(stays.heard, std::vector<std::string>{"init"});
  EXPECT_EQ(service->pendingListeners(), 0);
  // A copy is a listener of its own: the original's going does not silence it.
  auto original = std::make_unique<Listener>();
  // Copying must not carry over whatever marks the original as alive; if it did, destroying the
  // original would also cut off the copy and its list would stay empty.
  Listener copy = *original;
  rt::TarvoAds::Load("p", &copy);
  original.reset();
  Seconds(1);
  EXPECT_EQ(copy.heard, std::vector<std::string>{"loaded p"});
}

// ---------------------------------------------------------------- the configuration file

TEST(VideoAdConfig, ReadsTheIdentifiersAndTheNetworkSettings) {
  rt::AdConfigFile f;
  std::string error;
  ASSERT_TRUE(rt::ParseAdConfig(R"({
    "video": { "gameId": "0012345", "rewardedPlacement": "rewardedVideo", "videoPlacement": "video" },
    "videoNetwork": { "seed": 3, "fillRate": 0.5, "delay": 2, "videoLength": 20, "skipAfter": 4, "online": false }
  })",
                                "ads.json", &f, &error))
      << error;
  // The identifier is text, so its leading zeros survive; read as a number it would become 12345
  // and lose two of its seven digits.
  EXPECT_EQ(f.video.gameId, "0012345");
  EXPECT_EQ(f.video.rewardedPlacement, "rewardedVideo");
  EXPECT_EQ(f.video.videoPlacement, "video");
  EXPECT_EQ(f.videoNetwork.seed, 3u);
  EXPECT_EQ(f.videoNetwork.fillRate, 0.5);
  EXPECT_EQ(f.videoNetwork.delay, 2);
  EXPECT_EQ(f.videoNetwork.videoLength, 20);
  EXPECT_EQ(f.videoNetwork.skipAfter, 4);
  EXPECT_FALSE(f.videoNetwork.online);
  // Without them: no identifiers, the network's defaults.
  ASSERT_TRUE(rt::ParseAdConfig("{}", "ads.json", &f, &error)) << error;
  EXPECT_EQ(f.video.gameId, "");
  // The same f was filled by the first parse, which set this length to 20. Reading 30 now shows
  // that a parse starts from the defaults and keeps nothing of an earlier file.
  EXPECT_EQ(f.videoNetwork.videoLength, 30);
}

TEST(VideoAdConfig, RefusesAnIdentifierOfTheWrongFormNamingWhere) {
  // Only the video object is written in each row; the loop wraps it in a document, which is why
  // the paths in the messages begin with /video. The second row has the right seven digits but as
  // a JSON number, and is refused for its type.
  struct Case {
    const char* video;
    const char* message;
  } cases[] = {
      {R"({ "gameId": "483921", "rewardedPlacement": "r", "videoPlacement": "v" })",
       "ads.json: /video/gameId: expected a game identifier of seven decimal digits, got string \"483921\""},
      {R"({ "gameId": 4839217, "rewardedPlacement": "r", "videoPlacement": "v" })",
       "ads.json: /video/gameId: expected a game identifier of seven decimal digits, got number 4839217"},
      {R"({ "gameId": "4839217", "rewardedPlacement": "rewarded video", "videoPlacement": "v" })",
       "ads.json: /video/rewardedPlacement: expected a placement identifier (1 to 32 letters, digits or _), got "
       "string \"rewarded video\""},
      {R"({ "gameId": "4839217", "rewardedPlacement": "r", "videoPlacement": "" })",
       "ads.json: /video/videoPlacement: expected a placement identifier (1 to 32 letters, digits or _), got string "
       "\"\""},
      {R"({ "gameId": "4839217", "rewardedPlacement": "r" })",
       "ads.json: /video: the video ads need a \"videoPlacement\""},
      {R"({ "gameId": "4839217", "rewardedPlacement": "r", "videoPlacement": "v", "extra": 1 })",
       "ads.json: /video/extra: unknown video key \"extra\" (expected gameId, rewardedPlacement, videoPlacement)"},
  };
  for (const Case& c : cases) {
    // A new file and a new error string for each row, so a message left from the row before cannot
    // pass for this one.
    rt::AdConfigFile f;
    std::string error;
    EXPECT_FALSE(rt::ParseAdConfig(std::string("{ \"video\": ") + c.video + " }", "ads.json", &f, &error)) << c.video;
    EXPECT_EQ(error, c.message) << c.video;
  }
  rt::AdConfigFile f;
  std::string error;
  // The network's settings are checked without a video object beside them, and the message names
  // the allowed range as well as the value found.
  EXPECT_FALSE(rt::ParseAdConfig(R"({ "videoNetwork": { "skipAfter": -1 } })", "ads.json", &f, &error));
  EXPECT_EQ(error, "ads.json: /videoNetwork/skipAfter: expected a number from 0 to 3600, got number -1");
}

}  // namespace
