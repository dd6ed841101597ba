// Laying the simulated networks' ads out on the screen, and the player's presses on an open
// full-screen ad.
#include "platform/adsdk/ad_display.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/adsdk/ad_service.h"
#include "platform/adsdk/simulated_ad_network.h"
#include "platform/adsdk/simulated_video_network.h"
#include "platform/adsdk/video_ad_service.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace rt {

DINO_SERVICE(AdDisplay)

namespace {

constexpr const char* kAdNetworkName = "Simulated ad network";
constexpr const char* kVideoNetworkName = "Tarvo Ads (simulated)";

// The kind alone tells which network an ad came from, and so where its presses have to go.
bool IsVideoNetworks(ShownAdKind kind) { return kind == ShownAdKind::Video || kind == ShownAdKind::RewardedVideo; }

// Rounds to whole pixels, so that edges don't fall between two of them.
float Snap(float v) { return std::round(v); }

// The button of a full-screen ad on a `width` x `height` screen: a close disc at the top
// right, or a skip pill at the bottom right above the progress bar.
Rect ActionRect(AdAction action, int width, int height, float dp) {
  // Coordinates start at the bottom left and grow upwards: the close disc is measured back from
  // the height, the skip pill up from 0.
  const float w = static_cast<float>(width), h = static_cast<float>(height), m = kAdButtonMarginDp * dp;
  if (action == AdAction::Close) {
    const float side = Snap(kAdCloseButtonDp * dp);
    return {Snap(w - m - side), Snap(h - m - side), side, side};
  }
  const float bw = Snap(kAdSkipWidthDp * dp), bh = Snap(kAdSkipHeightDp * dp);
  return {Snap(w - m - bw), Snap(m + kAdProgressDp * dp), bw, bh};
}

}  // namespace

// Sizes are scaled by the density first: 320 x 50 at density 2 becomes 640 x 100 pixels. On a 1080
// x 1920 screen, Top then puts it at x = (1080 - 640) / 2 = 220 and y = 1920 - 100 = 1820.
Rect PlaceBanner(AdSize size, AdPosition position, int width, int height, float density) {
  const float w = Snap(static_cast<float>(size.width) * density), h = Snap(static_cast<float>(size.height) * density);
  const float sw = static_cast<float>(width), sh = static_cast<float>(height);
  const float left = 0, centreX = Snap((sw - w) / 2), right = sw - w;
  const float bottom = 0, centreY = Snap((sh - h) / 2), top = sh - h;
  switch (position) {
    case AdPosition::Top: return {centreX, top, w, h};
    case AdPosition::Bottom: return {centreX, bottom, w, h};
    case AdPosition::TopLeft: return {left, top, w, h};
    case AdPosition::TopRight: return {right, top, w, h};
    case AdPosition::BottomLeft: return {left, bottom, w, h};
    case AdPosition::BottomRight: return {right, bottom, w, h};
    case AdPosition::Center: return {centreX, centreY, w, h};
  }
  // A value outside the cases above falls back to the bottom centre.
  return {centreX, bottom, w, h};
}

AdLook LayOutAds(World& world, int width, int height, float density) {
  AdLook out;
  out.dp = density > 0 && std::isfinite(density) ? density : 1.0f;
  const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  std::vector<ShownAd> fullScreen;

  auto* ads = world.GetService<AdService>();
  if (SimulatedAdNetwork* net = ads ? ads->simulated() : nullptr) {
    for (const SimulatedAdNetwork::AdInfo& a : net->Ads()) {
      const bool banner = a.kind == AdKind::Banner || a.kind == AdKind::Rect;
      if (banner && a.visible) {
        ShownAd s;
        s.kind = a.kind == AdKind::Rect ? ShownAdKind::Rect : ShownAdKind::Banner;
        s.network = kAdNetworkName;
        s.placement = a.unitId;
        s.rect = PlaceBanner(a.size, a.position, width, height, out.dp);
        out.ads.push_back(std::move(s));
      } else if (!banner && a.state == SimulatedAdNetwork::State::Showing) {
        ShownAd s;
        s.kind = a.kind == AdKind::Rewarded ? ShownAdKind::Rewarded : ShownAdKind::Interstitial;
        s.network = kAdNetworkName;
        s.placement = a.unitId;
        s.rect = screen;
        s.actionIn = net->CloseIn();
        if (a.kind == AdKind::Rewarded) {
          s.video = s.rewarded = true;
          s.timeLeft = net->RewardedRemaining();
          const double length = net->RewardedLength();
          s.progress = length > 0 ? std::clamp(1.0 - s.timeLeft / length, 0.0, 1.0) : 1.0;
          // Skipped, it pays nothing; a button that would come only at the end is none.
          if (s.actionIn < s.timeLeft) s.action = AdAction::Skip;
        } else {
          s.action = AdAction::Close;
        }
        if (s.action != AdAction::None) s.actionRect = ActionRect(s.action, width, height, out.dp);
        fullScreen.push_back(std::move(s));
      }
    }
  }

  auto* videos = world.GetService<VideoAdService>();
  if (SimulatedVideoNetwork* net = videos ? videos->simulated() : nullptr) {
    if (std::optional<std::string> playing = net->Playing()) {
      ShownAd s;
      s.rewarded = !videos->ids().rewardedPlacement.empty() && *playing == videos->ids().rewardedPlacement;
      s.kind = s.rewarded ? ShownAdKind::RewardedVideo : ShownAdKind::Video;
      s.network = kVideoNetworkName;
      s.placement = *playing;
      s.rect = screen;
      s.video = true;
      s.timeLeft = net->Remaining();
      const double length = net->Length();
      s.progress = length > 0 ? std::clamp(1.0 - s.timeLeft / length, 0.0, 1.0) : 1.0;
      s.actionIn = net->SkipIn();
      if (s.actionIn < s.timeLeft) {
        s.action = AdAction::Skip;
        s.actionRect = ActionRect(s.action, width, height, out.dp);
      }
      fullScreen.push_back(std::move(s));
    }
  }
  for (ShownAd& s : fullScreen) out.ads.push_back(std::move(s));
  return out;
}

// ---------------------------------------------------------------- the cover

class AdDisplay::Cover : public ScreenCover {
 public:
  explicit Cover(AdDisplay& display) : display_(display) {}

  // A full-screen ad lies over everything; banners and rectangles over their rectangles.
  bool Covers(Vector2 screen) const override {
    const AdLook layout = display_.Layout();
    for (const ShownAd& ad : layout.ads)
      if (ad.fullScreen() || ad.rect.Contains(screen)) return true;
    return false;
  }
  bool CoversAll() const override { return display_.Layout().top() != nullptr; }

  void OnCoverDown(int pointerId, Vector2 screen) override {
    const AdLook layout = display_.Layout();
    const ShownAd* ad = layout.top();
    if (!ad) return;  // on a banner: it takes the press, and the simulated network has no more to it
    downs_[pointerId] = {ad->kind, ad->action != AdAction::None && ad->actionRect.Contains(screen)};
  }

  // Back does what the full-screen ad's button does, once that may be pressed.
  bool OnBack() override {
    const AdLook layout = display_.Layout();
    const ShownAd* ad = layout.top();
    if (!ad || ad->action == AdAction::None || ad->actionIn > 0) return false;
    display_.Act(*ad);
    return true;
  }

  void OnCoverUp(int pointerId, Vector2 screen, bool canceled) override {
    auto it = downs_.find(pointerId);
    if (it == downs_.end()) return;
    const Down down = it->second;
    downs_.erase(it);
    const AdLook layout = display_.Layout();
    const ShownAd* ad = layout.top();
    // The ad it went down on must still be the one on top.
    if (canceled || !ad || ad->kind != down.kind) return;
    const bool onButton = ad->action != AdAction::None && ad->actionRect.Contains(screen);
    if (down.onButton && onButton && ad->actionIn <= 0) {
      display_.Act(*ad);
    } else if (!down.onButton && !onButton && IsVideoNetworks(ad->kind)) {
      if (SimulatedVideoNetwork* net = display_.VideoNetwork()) net->Click();
    }
  }

 private:
  struct Down {
    ShownAdKind kind;
    bool onButton;
  };
  AdDisplay& display_;
  // Each finger has its own entry, so presses that overlap are judged apart.
  std::map<int, Down> downs_;  // by pointer id
};

AdDisplay::AdDisplay(Engine& engine) : LookSource(engine), engine_(engine), cover_(std::make_shared<Cover>(*this)) {
  Attach();
}

AdDisplay::~AdDisplay() = default;

// Tried at construction and again at each frame start until a widget service is found; after that
// attached_ makes it return at once, so the cover is set only once.
void AdDisplay::Attach() {
  if (attached_) return;
  if (auto* widgets = engine_.GetService<WidgetService>()) {
    widgets->SetCover(cover_);
    attached_ = true;
  }
}

// An engine whose widget service came after this one is covered from its first frame on.
void AdDisplay::OnFrameStart() {
  Attach();
  // A gamepad has no pointer: its A presses the open full-screen ad's button once it may be (its
  // B is Back, which the widgets hand to the cover).
  const auto* input = engine_.GetService<InputService>();
  if (!input || !input->GetKeyDown(Key::PadA)) return;
  const AdLook layout = Layout();
  if (const ShownAd* ad = layout.top(); ad && ad->action != AdAction::None && ad->actionIn <= 0) Act(*ad);
}

AdLook AdDisplay::Layout() const {
  const auto* input = engine_.GetService<InputService>();
  if (!input) return LayOutAds(engine_, InputService::kDefaultWidth, InputService::kDefaultHeight, 1);
  return LayOutAds(engine_, input->screenWidth(), input->screenHeight(), input->pixelDensity());
}

void AdDisplay::Describe(AdLook& look) const { look = Layout(); }

SimulatedVideoNetwork* AdDisplay::VideoNetwork() const {
  auto* videos = engine_.GetService<VideoAdService>();
  return videos ? videos->simulated() : nullptr;
}

// Relies on OnCoverUp having checked the button and its wait, and only chooses the network and the
// call by the ad's kind.
void AdDisplay::Act(const ShownAd& ad) {
  if (IsVideoNetworks(ad.kind)) {
    if (SimulatedVideoNetwork* net = VideoNetwork()) net->Skip();
    // Returns even when there is no video network, so a video's press can't end up closing an ad
    // of the other one.
    return;
  }
  auto* ads = engine_.GetService<AdService>();
  SimulatedAdNetwork* net = ads ? ads->simulated() : nullptr;
  if (!net) return;
  // Follows the actions LayOutAds gave: a rewarded ad is skipped, an interstitial closed.
  if (ad.kind == ShownAdKind::Rewarded) net->SkipRewarded();
  else net->CloseFullScreen();
}

}  // namespace rt
