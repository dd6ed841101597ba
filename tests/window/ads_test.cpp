// The ads in the window: an interstitial's close button closes it without pressing the
// button under it, banners and rectangles where they are docked, a video's countdown and
// skip button; and pictures of every kind on the demo ad scene.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/ad_service.h"
#include "platform/adsdk/simulated_ad_network.h"
#include "platform/adsdk/simulated_video_network.h"
#include "platform/adsdk/video_ad_service.h"
#include "platform/host/game_host.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/widgets.h"
#include "platform/window/game_window.h"
#include "window/window_support.h"

namespace {

using namespace window_test;

constexpr int kWidth = 640, kHeight = 360;
const std::string kInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
const std::string kBannerUnit = "ca-app-pub-3940256099942544/6300978111";

bool Near(const unsigned char* c, int r, int g, int b, int tolerance = 12) {
  return std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance && std::abs(c[2] - b) <= tolerance;
}
// The placeholders' teal, and the light card of a rectangle.
bool Teal(const unsigned char* c) { return Near(c, 23, 84, 99); }

// Pixels of a box (top-down) with every channel above `level`.
int Bright(const Picture& p, int x0, int y0, int x1, int y1, int level = 200) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
      const unsigned char* c = p.at(x, y);
      n += c[0] > level && c[1] > level && c[2] > level;
    }
  return n;
}

class Listener : public rt::TarvoAdsShowListener {
 public:
  void OnTarvoAdsShowFailure(const std::string&, rt::TarvoAdsShowError, const std::string& message) override {
    failures.push_back(message);
  }
  void OnTarvoAdsShowStart(const std::string&) override {}
  void OnTarvoAdsShowClick(const std::string&) override { ++clicks; }
  void OnTarvoAdsShowComplete(const std::string&, rt::TarvoAdsShowCompletionState state) override {
    completions.push_back(state);
  }
  std::vector<std::string> failures;
  std::vector<rt::TarvoAdsShowCompletionState> completions;
  int clicks = 0;
};

class AdsWindow : public WindowFixture<> {
 protected:
  void Open(const std::string& scene, int width = kWidth, int height = kHeight) {
    dir_ = TempDir("ads");
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_ / "data", {}});
    if (scene == "Fixture") rt::RegisterSceneFile(host_->engine(), "Fixture", kFixtures + "/ads_under.json");
    std::string why;
    rt::WindowOptions options;
    options.width = width;
    options.height = height;
    window_ = rt::GameWindow::Open(*host_, options, &why);
    ASSERT_TRUE(window_) << why;
    ASSERT_TRUE(host_->engine().LoadSceneNow(scene));
    Frames(1);
  }
  // The ads' timers are long: their frames run a tenth of a second unless told otherwise.
  void Frames(int n, float dt = 0.1f) { WindowFixture::Frames(n, dt); }
  // A left click at a point of the picture (top-down), down in one frame and up in the next.
  void Click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    Frames(1, 1.0f / 60.0f);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    Frames(2, 1.0f / 60.0f);
  }
  rt::SimulatedAdNetwork& Ads() { return *host_->engine().GetService<rt::AdService>()->simulated(); }
  rt::VideoAdService& Videos() { return *host_->engine().GetService<rt::VideoAdService>(); }
};

TEST_F(AdsWindow, InterstitialCloseButtonClosesItAndPressesNothingUnderIt) {
  ASSERT_NO_FATAL_FAILURE(Open("Fixture"));
  rt::Object* under = host_->engine().FindPath("Canvas/Pause");
  ASSERT_TRUE(under);
  int pressed = 0;
  under->GetComponent<rt::Button>()->onClick.AddListener([&] { ++pressed; });

  auto ad = host_->engine().GetService<rt::AdService>()->CreateInterstitial(kInterstitialUnit);
  int closed = 0;
  ad->OnAdClosed.Add([&](rt::InterstitialAd*, const rt::AdEventArgs&) { ++closed; });
  ad->LoadAd({});
  Frames(6);  // the network's load delay
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  Frames(1);
  ASSERT_EQ(Ads().ShowingKind(), rt::AdKind::Interstitial);

  // The close button's place: 14 dp from the top right corner, 40 dp across.
  const int cx = kWidth - 14 - 20, cy = 14 + 20;
  ASSERT_TRUE(under->GetComponent<rt::RectTransform>()->ContainsScreenPoint({float(cx), float(kHeight - cy)}));
  // Before its delay the button counts down and a press there does nothing at all.
  Picture early = Shot("early");
  EXPECT_LT(Bright(early, cx - 10, cy - 10, cx + 10, cy + 10, 240), 60) << "no white close disc yet";
  Click(cx, cy);
  EXPECT_EQ(Ads().ShowingKind(), rt::AdKind::Interstitial);
  EXPECT_EQ(pressed, 0);

  Frames(30);  // past the three seconds
  Picture late = Shot("late");
  EXPECT_GT(Bright(late, cx - 18, cy - 18, cx + 18, cy + 18, 240), 300) << "the white close disc";
  // Everything else is covered: the red button under the ad does not show.
  EXPECT_FALSE(Near(late.at(kWidth - 4, 4), 204, 51, 38, 40));
  Click(cx, cy);
  EXPECT_FALSE(Ads().ShowingKind());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(pressed, 0) << "the press went through the ad";

  // With the ad gone, the same click reaches the button.
  Click(cx, cy);
  EXPECT_EQ(pressed, 1);
}

TEST_F(AdsWindow, BannerAndRectanglesAreDrawnWhereTheyAreDocked) {
  ASSERT_NO_FATAL_FAILURE(Open("Fixture"));
  Ads().SetLoadDelay(0);
  auto& service = *host_->engine().GetService<rt::AdService>();
  auto banner = service.CreateBanner(kBannerUnit, rt::AdSize::Banner(), rt::AdPosition::Bottom);
  banner->LoadAd({});
  // Top-down pixels of a 300 x 250 rectangle at each position on a 640 x 360 screen.
  struct Case {
    rt::AdPosition position;
    int x, y;
  };
  const Case cases[] = {{rt::AdPosition::Top, 170, 0},        {rt::AdPosition::Bottom, 170, 110},
                        {rt::AdPosition::TopLeft, 0, 0},      {rt::AdPosition::TopRight, 340, 0},
                        {rt::AdPosition::BottomLeft, 0, 110}, {rt::AdPosition::BottomRight, 340, 110},
                        {rt::AdPosition::Center, 170, 55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(rt::AdPositionName(c.position));
    auto rect = service.CreateBanner(kBannerUnit, rt::AdSize::MediumRectangle(), c.position);
    rect->LoadAd({});
    Frames(1);
    const Picture p = Shot();
    // The header's teal along the top, right of its title; the light card lower down.
    EXPECT_TRUE(Teal(p.at(c.x + 280, c.y + 10)));
    EXPECT_TRUE(Teal(p.at(c.x + 5, c.y + 30)));
    EXPECT_GT(p.at(c.x + 150, c.y + 240)[0], 230);
    // Nothing of it beyond its edges.
    if (c.x + 304 < kWidth) {
      EXPECT_FALSE(Teal(p.at(c.x + 304, c.y + 10)));
    }
    if (c.y > 0) {
      EXPECT_FALSE(Teal(p.at(c.x + 280, c.y - 4)));
    }
    rect->Destroy();
  }
  // The banner: 320 x 50 at the bottom, in the middle; its "Test ad" badge amber at the left.
  const Picture p = Shot();
  EXPECT_TRUE(Teal(p.at(160 + 300, kHeight - 25)));
  EXPECT_TRUE(Near(p.at(160 + 8 + 3, kHeight - 25), 255, 194, 46, 20));
  EXPECT_FALSE(Teal(p.at(160 - 4, kHeight - 25)));
  EXPECT_FALSE(Teal(p.at(160 + 300, kHeight - 54)));
}

TEST_F(AdsWindow, VideoCountsDownAndIsSkippedOnceTheNetworkAllows) {
  ASSERT_NO_FATAL_FAILURE(Open("Fixture"));
  rt::TarvoAds::Initialize("4839217", true, nullptr);
  Frames(6);
  rt::TarvoAds::Load("video");
  Frames(6);
  Listener listener;
  rt::TarvoAds::Show("video", &listener);
  Frames(1);
  ASSERT_EQ(Videos().simulated()->Playing(), "video");

  // The seconds left in the ring at the top right: white digits that change as it plays.
  const int cx = kWidth - 14 - 20, cy = 14 + 20;
  const Picture first = Shot();
  EXPECT_GT(Bright(first, cx - 12, cy - 10, cx + 12, cy + 10), 15) << "no countdown digits";
  Frames(20);
  const Picture later = Shot();
  int differ = 0;
  for (int y = cy - 10; y < cy + 10; ++y)
    for (int x = cx - 12; x < cx + 12; ++x) differ += std::abs(first.at(x, y)[0] - later.at(x, y)[0]) > 60;
  EXPECT_GT(differ, 10) << "the countdown did not move";

  // The skip button, bottom right: a press is too early until the network allows a skip.
  const double skipIn = Videos().simulated()->SkipIn();
  ASSERT_GT(skipIn, 0.5);
  const int sx = kWidth - 14 - 66, sy = kHeight - 6 - 14 - 22;
  Click(sx, sy);
  EXPECT_TRUE(Videos().simulated()->Playing());
  Frames(static_cast<int>(std::ceil(skipIn / 0.1)) + 1);
  Click(sx, sy);
  EXPECT_FALSE(Videos().simulated()->Playing());
  ASSERT_EQ(listener.completions.size(), 1u);
  EXPECT_EQ(listener.completions[0], rt::TarvoAdsShowCompletionState::Skipped);
}

// The docs' pictures of each kind, on the demo ad scene through its own buttons.
TEST_F(AdsWindow, DemoSceneShowsEveryKind) {
  ASSERT_NO_FATAL_FAILURE(Open("AdsDemo", 1280, 720));
  auto press = [&](const std::string& button) {
    rt::Object* o = host_->engine().FindPath("DemoPanel/" + button);
    ASSERT_TRUE(o) << button;
    std::string error;
    ASSERT_TRUE(host_->engine().GetService<rt::WidgetService>()->QueuePress(o, &error)) << error;
    Frames(1);
  };
  Frames(10);  // the banner, the interstitial and the rewarded ad load; the video network starts
  ASSERT_TRUE(Ads().BannerVisible());
  press("RectRightButton");
  Frames(10);
  Shot("ads-banner-and-rectangle");

  press("InterstitialButton");
  ASSERT_EQ(Ads().ShowingKind(), rt::AdKind::Interstitial);
  Shot("ads-interstitial-closing-soon");
  Frames(31);
  Shot("ads-interstitial");
  ASSERT_TRUE(Ads().CloseFullScreen());
  Frames(2);

  press("RewardedButton");
  ASSERT_EQ(Ads().ShowingKind(), rt::AdKind::Rewarded);
  Frames(20);
  Shot("ads-rewarded");
  // The reward only at the end of the video.
  rt::Text* reason = rt::FindText(*host_->engine().FindPath("DemoPanel/FailedReason"));
  ASSERT_TRUE(reason);
  EXPECT_EQ(reason->text.find("Reward Successfully"), std::string::npos);
  ASSERT_TRUE(Ads().FinishRewarded());
  Frames(2);
  EXPECT_EQ(reason->text, "Reward Successfully\nItem: Davo Durud\nAmount: 100");

  // The driver loaded its rewarded video once the network was ready: the first press plays it.
  press("VideoRewardedButton");
  ASSERT_EQ(Videos().simulated()->Playing(), "rewardedVideo");
  Frames(20);
  Shot("ads-rewarded-video");
  ASSERT_EQ(Videos().simulated()->Finish(), rt::SimulatedVideoNetwork::PlayerAction::Done);
  Frames(2);

  // The plain video's button shows a video that nothing loads: load it here first.
  rt::TarvoAds::Load("video");
  Frames(6);
  press("VideoButton");
  ASSERT_EQ(Videos().simulated()->Playing(), "video");
  Frames(60);
  Shot("ads-video");
}

}  // namespace
