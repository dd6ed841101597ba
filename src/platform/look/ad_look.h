// The ads the simulated networks show, laid out on the screen, as the renderer reads them: the
// ad display describes them; the renderer never reads the ad networks' own types.
#pragma once
#include <string>
#include <vector>

#include "platform/core/rect.h"
#include "platform/look/look_source.h"

namespace rt {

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
  bool video = false;                // it plays for a set time
  bool rewarded = false;             // it pays only when watched to its end
  double timeLeft = 0;               // videos: seconds left to play
  double progress = 0;               // videos: the share played, 0..1
  AdAction action = AdAction::None;  // none: the network offers no way out before its end
  Rect actionRect;                   // the button, screen pixels
  double actionIn = 0;               // seconds until the button may be pressed (0: now)
};

struct AdLook {
  float dp = 1;                // pixels per dp
  std::vector<ShownAd> ads;    // banners and rectangles in creation order, then full-screen ads; drawn in order
  const ShownAd* top() const;  // the full-screen ad on top, or null
};

// The sizes of the full-screen ads' buttons and of the videos' progress bar, in dp.
inline constexpr float kAdCloseButtonDp = 40, kAdButtonMarginDp = 14;
inline constexpr float kAdSkipWidthDp = 132, kAdSkipHeightDp = 44, kAdProgressDp = 6;

}  // namespace rt
