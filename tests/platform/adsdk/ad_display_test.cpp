// The ads laid out on the screen: banners docked in dp at the screen's density, what each
// full-screen ad offers the player and when, and the cover that keeps presses from the widgets
// under an open ad.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/adsdk/ad_display.h"
#include "platform/adsdk/ad_service.h"
#include "platform/adsdk/simulated_ad_network.h"
#include "platform/adsdk/simulated_video_network.h"
#include "platform/adsdk/video_ad_service.h"
#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace {

const std::string kUnit = "ca-app-pub-3940256099942544/1033173712";

TEST(AdLook, BannersDockInDpAtTheScreensDensity) {
  using P = rt::AdPosition;
  struct Case {
    rt::AdSize size;
    P position;
    float density;
    rt::Rect expected;  // bottom-up pixels on a 1280 x 720 screen
  } cases[] = {
      {rt::AdSize::Banner(), P::Top, 1, {480, 670, 320, 50}},
      {rt::AdSize::Banner(), P::Bottom, 2, {320, 0, 640, 100}},
      {rt::AdSize::MediumRectangle(), P::TopLeft, 1, {0, 470, 300, 250}},
      {rt::AdSize::MediumRectangle(), P::TopRight, 1.5f, {830, 345, 450, 375}},
      {rt::AdSize::MediumRectangle(), P::BottomLeft, 2, {0, 0, 600, 500}},
      {rt::AdSize::MediumRectangle(), P::BottomRight, 1, {980, 0, 300, 250}},
      {rt::AdSize::MediumRectangle(), P::Center, 2, {340, 110, 600, 500}},
      {rt::AdSize::MediumRectangle(), P::Center, 1.33f, {441, 194, 399, 333}},  // whole pixels
  };
  for (const Case& c : cases) {
    const rt::Rect r = rt::PlaceBanner(c.size, c.position, 1280, 720, c.density);
    EXPECT_EQ(r, c.expected) << rt::AdPositionName(c.position) << " at " << c.density << ": " << r.x << "," << r.y
                             << " " << r.width << "x" << r.height;
  }
}

// An engine with every service, the networks quick and set for the cases.
struct Rig {
  Rig() {
    rt::Log::SetEcho(false);
    engine.MakeCurrent();
    engine.SetAssetsDir(DINO_SOURCE_DIR "/assets");  // the game's video placements
    rt::GameHost::InstallServices(engine);
    ads = engine.GetService<rt::AdService>();
    net = ads->simulated();
    net->SetLoadDelay(0);
    net->SetCloseAfter(3);
    net->SetRewardedLength(10);
    video = engine.GetService<rt::VideoAdService>()->simulated();
    video->SetDelay(0);
    video->SetVideoLength(10);
    video->SetSkipAfter(4);
    input = engine.GetService<rt::InputService>();
    display = engine.GetService<rt::AdDisplay>();
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 10 + 0.5); ++i) engine.Frame(0.1f);
  }
  const rt::ShownAd& Top() {
    layout = display->Layout();
    static const rt::ShownAd none;
    EXPECT_TRUE(layout.top());
    return layout.top() ? *layout.top() : none;
  }
  void PlayVideo(const std::string& placement) {
    rt::TarvoAds::Initialize("1234567", true, nullptr);
    engine.Frame(0.1f);
    rt::TarvoAds::Load(placement);
    engine.Frame(0.1f);
    rt::TarvoAds::Show(placement);
    engine.Frame(0.1f);
    ASSERT_EQ(video->Playing(), placement);
  }
  rt::Engine engine;
  rt::AdService* ads = nullptr;
  rt::SimulatedAdNetwork* net = nullptr;
  rt::SimulatedVideoNetwork* video = nullptr;
  rt::InputService* input = nullptr;
  rt::AdDisplay* display = nullptr;
  rt::AdLook layout;
};

class AdDisplayTest : public ::testing::Test, public Rig {};

TEST_F(AdDisplayTest, ListsOnlyBannersOnScreenThenTheOpenFullScreenAdOnTop) {
  input->SetPixelDensity(2);
  auto shown = ads->CreateBanner(kUnit, rt::AdSize::Banner(), rt::AdPosition::Top);
  auto hidden = ads->CreateBanner(kUnit, rt::AdSize::MediumRectangle(), rt::AdPosition::Center);
  auto never = ads->CreateBanner(kUnit, rt::AdSize::MediumRectangle(), rt::AdPosition::Center);  // not loaded
  shown->LoadAd({});
  hidden->LoadAd({});
  hidden->Hide();
  auto inter = ads->CreateInterstitial(kUnit);
  inter->LoadAd({});
  engine.Frame(0.1f);
  layout = display->Layout();
  ASSERT_EQ(layout.ads.size(), 1u);
  EXPECT_EQ(layout.ads[0].kind, rt::ShownAdKind::Banner);
  EXPECT_EQ(layout.ads[0].placement, kUnit);
  EXPECT_EQ(layout.ads[0].rect, (rt::Rect{320, 620, 640, 100}));
  EXPECT_FALSE(layout.top());

  inter->Show();
  const rt::ShownAd& ad = Top();
  EXPECT_EQ(layout.ads.size(), 2u);
  EXPECT_EQ(ad.kind, rt::ShownAdKind::Interstitial);
  EXPECT_EQ(ad.rect, (rt::Rect{0, 0, 1280, 720}));
  EXPECT_EQ(ad.action, rt::AdAction::Close);
  EXPECT_DOUBLE_EQ(ad.actionIn, 3);
  // The close button, 40 dp at 14 dp from the top right corner.
  EXPECT_EQ(ad.actionRect, (rt::Rect{1280 - 28 - 80, 720 - 28 - 80, 80, 80}));
  Seconds(3);
  EXPECT_EQ(Top().actionIn, 0);
}

TEST(AdDisplay, VideosCountDownAndOfferASkipOnlyWhereTheNetworkAllows) {
  struct Case {
    bool mobile;
    double skipAfter;  // closeAfter for the mobile network's rewarded ad
    rt::ShownAdKind kind;
    rt::AdAction action;
  } cases[] = {
      {true, 3, rt::ShownAdKind::Rewarded, rt::AdAction::Skip},
      {true, 10, rt::ShownAdKind::Rewarded, rt::AdAction::None},  // a skip only at the end is none
      {false, 4, rt::ShownAdKind::RewardedVideo, rt::AdAction::Skip},
      {false, 12, rt::ShownAdKind::RewardedVideo, rt::AdAction::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(rt::ShownAdTitle(c.kind)) + " skip after " + std::to_string(c.skipAfter));
    Rig rig;  // each case on an engine of its own
    rt::Engine& engine = rig.engine;
    std::shared_ptr<rt::RewardedAd> rewarded;
    if (c.mobile) {
      rig.net->SetCloseAfter(c.skipAfter);
      rewarded = rig.ads->CreateRewarded(kUnit);
      rewarded->LoadAd({});
      engine.Frame(0.1f);
      rewarded->Show();
    } else {
      rig.video->SetSkipAfter(c.skipAfter);
      // The rewarded placement is the one the configuration names.
      ASSERT_NO_FATAL_FAILURE(rig.PlayVideo(engine.GetService<rt::VideoAdService>()->ids().rewardedPlacement));
    }
    rig.Seconds(2.5);
    const rt::ShownAd& ad = rig.Top();
    EXPECT_EQ(ad.kind, c.kind);
    EXPECT_TRUE(ad.rewarded && ad.video);
    EXPECT_NEAR(ad.timeLeft, 7.5, 0.15);
    EXPECT_NEAR(ad.progress, 0.25, 0.02);
    EXPECT_EQ(ad.action, c.action);
    if (c.action == rt::AdAction::Skip) {
      EXPECT_NEAR(ad.actionIn, c.skipAfter - 2.5, 0.15);
    }
  }
}

// The cover: pointers on an open ad reach no widget; a press on its button acts once it may.
TEST_F(AdDisplayTest, AnOpenAdTakesEveryPointerAndItsButtonSkipsTheVideo) {
  auto* widgets = engine.GetService<rt::WidgetService>();
  ASSERT_TRUE(widgets->HasCover());
  ASSERT_NO_FATAL_FAILURE(PlayVideo("video"));
  EXPECT_TRUE(widgets->Covered({10, 10}));
  const rt::Vector2 skip = Top().actionRect.center();
  auto press = [&](rt::Vector2 at) {
    input->PointerDown(at);
    engine.Frame(0.1f);
    input->PointerUp(at);
    engine.Frame(0.1f);
  };
  press(skip);  // too early: it plays on
  EXPECT_EQ(video->Playing(), "video");
  Seconds(4);
  input->PointerDown(skip);
  engine.Frame(0.1f);
  input->PointerUp({skip.x - 400, skip.y});  // lifted off the button: nothing
  engine.Frame(0.1f);
  EXPECT_EQ(video->Playing(), "video");
  press(skip);
  EXPECT_FALSE(video->Playing());
  EXPECT_FALSE(widgets->Covered({10, 10}));
}

// A gamepad has no pointer: A (or B) presses the ad's button, and only once it may be pressed.
TEST_F(AdDisplayTest, APadsButtonSkipsTheVideoOnceItMay) {
  ASSERT_NO_FATAL_FAILURE(PlayVideo("video"));
  auto tap = [&](rt::Key key) {
    input->KeyDown(key);
    engine.Frame(0.1f);
    input->KeyUp(key);
    engine.Frame(0.1f);
  };
  tap(rt::Key::PadA);  // too early: it plays on
  EXPECT_EQ(video->Playing(), "video");
  Seconds(4);
  tap(rt::Key::PadB);
  EXPECT_FALSE(video->Playing());
}

}  // namespace
