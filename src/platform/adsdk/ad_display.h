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
#include "platform/look/ad_look.h"
#include "platform/ui/canvas.h"

namespace rt {

class Engine;

class SimulatedVideoNetwork;

// Where a banner of `size` dp lies at `position` on a `width` x `height` screen: docked to
// the edges it names (centred across the others), in whole pixels.
Rect PlaceBanner(AdSize size, AdPosition position, int width, int height, float density);

// The engine's simulated networks' ads on a `width` x `height` screen of `density` pixels
// per dp. A network that is not the simulated one draws its own ads: none of them here.
AdLook LayOutAds(World& world, int width, int height, float density);

// Installed into every game engine: lays the ads out on the input service's screen and, while
// a full-screen ad shows, covers the screens for the widget service. A press (down and up) on
// the ad's button, once it may be pressed, closes or skips the ad through its network, whose
// callbacks reach the game at the next frame start; a tap elsewhere on a video is a click. A
// gamepad's A presses that button too.
class AdDisplay : public Service, public LookSource<AdLook> {
 public:
  explicit AdDisplay(Engine& engine);
  ~AdDisplay() override;
  void OnFrameStart() override;

  // The ads on the input service's screen now (1280 x 720 at 1 px per dp without one).
  AdLook Layout() const;
  // What the renderer draws: the layout above.
  void Describe(AdLook& look) const override;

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
