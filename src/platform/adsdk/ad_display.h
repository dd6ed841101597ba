// What the simulated ad networks show, laid out on the screen in pixels: the banners and
// rectangles on screen and the open full-screen ad with its close or skip button, for the
// window to draw and for the player's pointers to hit. While a full-screen ad shows it covers
// the screens: it takes every pointer, and its button closes or skips it. No GL here.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/ad_sdk.h"
#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/ui/canvas.h"

namespace rt {

class Engine;

class SimulatedVideoNetwork;

enum class ShownAdKind { Banner, Rect, Interstitial, Rewarded, Video, RewardedVideo };
// What the placeholder calls it: "Banner", "Medium rectangle", "Interstitial", "Rewarded ad",
// "Video", "Rewarded video".
const char* ShownAdTitle(ShownAdKind kind);

// What a full-screen ad's button does.
enum class AdAction { None, Close, Skip };

struct ShownAd {
  ShownAdKind kind = ShownAdKind::Banner;
  std::string network;    // the network's name, marked on the placeholder
  std::string placement;  // the ad unit or the video placement
  Rect rect;              // screen pixels from the bottom-left; the whole screen when full-screen
  bool fullScreen() const { return kind != ShownAdKind::Banner && kind != ShownAdKind::Rect; }

  // Full-screen ads only.
  bool video = false;      // it plays for a set time
  bool rewarded = false;   // it pays only when watched to its end
  double timeLeft = 0;     // videos: seconds left to play
  double progress = 0;     // videos: the share played, 0..1
  AdAction action = AdAction::None;  // none: the network offers no way out before its end
  Rect actionRect;         // the button, screen pixels
  double actionIn = 0;     // seconds until the button may be pressed (0: now)
};

struct AdLayout {
  float dp = 1;               // pixels per dp
  std::vector<ShownAd> ads;   // banners and rectangles in creation order, then full-screen ads; drawn in order
  const ShownAd* top() const; // the full-screen ad on top, or null
};

// The sizes of the full-screen ads' buttons and of the videos' progress bar, in dp.
inline constexpr float kAdCloseButtonDp = 40, kAdButtonMarginDp = 14;
inline constexpr float kAdSkipWidthDp = 132, kAdSkipHeightDp = 44, kAdProgressDp = 6;

// Where a banner of `size` dp lies at `position` on a `width` x `height` screen: docked to
// the edges it names (centred across the others), in whole pixels.
Rect PlaceBanner(AdSize size, AdPosition position, int width, int height, float density);

// The engine's simulated networks' ads on a `width` x `height` screen of `density` pixels
// per dp. A network that is not the simulated one draws its own ads: none of them here.
AdLayout LayOutAds(World& world, int width, int height, float density);

// Installed into every game engine: lays the ads out on the input service's screen and, while
// a full-screen ad shows, covers the screens for the widget service. A press (down and up) on
// the ad's button, once it may be pressed, closes or skips the ad through its network, whose
// callbacks reach the game at the next frame start; a tap elsewhere on a video is a click. A
// gamepad's A presses that button too.
class AdDisplay : public Service {
 public:
  explicit AdDisplay(Engine& engine);
  ~AdDisplay() override;
  void OnFrameStart() override;

  // The ads on the input service's screen now (1280 x 720 at 1 px per dp without one).
  AdLayout Layout() const;

 private:
  class Cover;
  void Attach();
  SimulatedVideoNetwork* VideoNetwork() const;
  void Act(const ShownAd& ad);  // presses its button
  Engine& engine_;
  std::shared_ptr<Cover> cover_;
  bool attached_ = false;
};

}  // namespace rt
